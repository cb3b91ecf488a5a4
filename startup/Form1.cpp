// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"

#include "Controls.h"
#include "DiaryDatabase.h"
#include "DiaryHealth.h"
#include "Failure.h"
#include "IntroMovie.h"
#include "ProgramFolder.h"

#include <QFileInfo>
#include <QSvgWidget>
#include <QTimer>

namespace {
// Start-up runs in two stages. Form_Load checks the movie file, loads it, probes the diary and
// starts a one-second timer; Timer1_Timer then counts timeouts until it opens the login and
// unloads this screen. A failure in either stage goes to endWithMessage, which shows it and ends
// the program with 1.
constexpr int kTicksBeforeLogin = 4;
const Message kDamagedFiles{QStringLiteral("Sistem dosyalarından bir yada birkaçı zarar görmüş"),
                            QStringLiteral("Dikkat!"), MessageButtons::Ok, MessageIcon::Critical};
} // namespace

Form1::Form1(Services& services, Navigator& navigator)
    : Screen(services)
    , Timer1(new QTimer(this))
    , navigator_(navigator) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(Controls::fromTwips(0, 0, 6135, 2115).size());
    Controls::fillBackground(this, Qt::black);
    Controls::centreOnScreen(this);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

    // The movie overhangs the window by 140 twips at the top and 160 at the bottom.
    ShockwaveFlash1 = Controls::place<QSvgWidget>(this, "ShockwaveFlash1", Controls::fromTwips(0, -140, 6135, 2415));
}

void Form1::Form_Load() {
    if (!introMovieIsIntact()) {
        endWithMessage(kDamagedFiles);
        return;
    }
    try {
        ticks_ = 0;
        ShockwaveFlash1->load(ProgramFolder(programFolder(), services_.shareFolder).introMovie());
        probeDiary();
    } catch (const Failure& failure) {
        endWithMessage({QStringLiteral("Hata : ") + failure.description()});
        return;
    }
    Timer1->start();
}

void Form1::Timer1_Timer() {
    // Four timeouts only count, taking ticks_ from 0 to 4; the fifth goes on. The login therefore
    // opens about five seconds after the timer starts.
    if (ticks_ != kTicksBeforeLogin) {
        ++ticks_;
        return;
    }
    // Stopped first, so that no further timeout enters this slot while the login is being opened
    // or a failure message is on the screen.
    Timer1->stop();
    try {
        navigator_.openLogin();
    } catch (const Failure& failure) {
        // The probe passed a moment ago; a diary that fails now must not make the program vanish silently.
        endWithMessage({QStringLiteral("Hata : ") + failure.description()});
        return;
    }
    unload();
}

void Form1::probeDiary() const {
    try {
        DiaryDatabase::inFolder(programFolder()).probe();
    } catch (const Failure& failure) {
        // A damaged diary is the login's to tell, with the copies that can take its place.
        if (!DiaryHealth::isDamage(failure))
            throw;
    }
}

bool Form1::introMovieIsIntact() const {
    const QFileInfo movie(ProgramFolder(programFolder(), services_.shareFolder).introMovie());
    return movie.isFile() && movie.size() == kIntroMovieLength;
}

void Form1::endWithMessage(const Message& message) {
    Timer1->stop();
    showMessage(message);
    services_.programEnd.endNow(1);
}
