// SPDX-License-Identifier: GPL-3.0-or-later
#include "GirisEkrani.h"

#include "ClassicFont.h"
#include "Controls.h"
#include "DamagedDiary.h"
#include "DiaryHealth.h"
#include "DiaryRecovery.h"
#include "Failure.h"
#include "KurtarmaGirisi.h"
#include "FailureReport.h"
#include "PasswordBox.h"
#include "PictureButton.h"
#include "ProgramFolder.h"
#include "Vault.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <future>

using namespace Controls;

namespace {
// The banner picture is one pixel wider than the window; the window shows its left 424 pixels.
constexpr QRect kBannerRect(0, 0, 425, 142);

PictureButton* picture(QWidget* screen, const char* name, const QString& path, const QString& spokenName,
                       const QRect& where) {
    auto* button = place<PictureButton>(screen, name, where);
    button->setPicture(path);
    button->setAccessibleName(spokenName);
    return button;
}
} // namespace

GirisEkrani::GirisEkrani(Services& services, Navigator& navigator)
    : Screen(services)
    , navigator_(navigator)
    , banner_(QStringLiteral(":/assets/login_banner.svg")) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // Qt lets a tool window close without counting it as the program's window. When the main screen closes for a
    // restore, this screen is the one left, and the program must not end with the main screen.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(QStringLiteral("Giriş Ekranı"));
    setFixedSize(fromTwips(0, 0, 6360, 2130).size());
    centreOnScreen(this);
    // Moves without a button reach the drag too: one after a release lost on the way ends it.
    setMouseTracking(true);

    Text1 = place<PasswordBox>(this, "Text1", fromTwips(2160, 1200, 1815, 240));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFrame(false);
    Text1->setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 9.75, true));
    // Its label "Şifre :" is painted in the banner.
    Text1->setAccessibleName(QStringLiteral("Şifre"));

    Image1 = picture(this, "Image1", QStringLiteral(":/assets/check.svg"), QStringLiteral("Giriş"),
                     fromTwips(4080, 1080, 435, 435));
    connect(Image1, &PictureButton::clicked, this, &GirisEkrani::Image1_Click);
    Image2 = picture(this, "Image2", QStringLiteral(":/assets/cancel.svg"), QStringLiteral("Vazgeç"),
                     fromTwips(4560, 1080, 435, 435));
    connect(Image2, &PictureButton::clicked, this, &GirisEkrani::Image2_Click);

    // Both buttons lie just below the window's bottom edge: never seen, there for Enter, Esc and Alt+G.
    Command1 = button(this, "Command1", QStringLiteral("&G i r i ş"), fromTwips(3720, 2160, 495, 375));
    Command1->setFont(ClassicFont::make(QStringLiteral("Arial"), 15.75, false, true));
    setColour(Command1, QPalette::Button, Qt::black);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &GirisEkrani::Command1_Click);
    Command2 = button(this, "Command2", QStringLiteral("X"), fromTwips(2880, 2160, 375, 375));
    Command2->setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25, true));
    // Its caption "X" says nothing; it closes, as the red picture does.
    Command2->setAccessibleName(QStringLiteral("Vazgeç"));
    connect(Command2, &QPushButton::clicked, this, &GirisEkrani::Command2_Click);
    setCancelButton(Command2);

    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();
}

void GirisEkrani::Form_Load() {
    const DiaryHealth::FirstLook look = DiaryHealth::firstLook(ProgramFolder(programFolder()).diaryFile());
    if (look.damage) {
        // Said once the login shows, over it; a damaged diary is never handed to the first password screen.
        QTimer::singleShot(0, this, [this, reason = *look.damage] { rescue(reason); });
        return;
    }
    if (!look.hasPasswordRecord) {
        navigator_.openFirstPassword();
        unload();
    }
}

void GirisEkrani::Command1_Click() {
    if (Text1->text().isEmpty()) {
        showMessage({QStringLiteral("boş bıraktınız!!")});
        refuse();
        return;
    }
    runReportingFailures(services_, this, [this] { login(); });
}

void GirisEkrani::login() {
    const QString diary = ProgramFolder(programFolder()).diaryFile();
    // A record that is not there or not of a record's shape is damage, told before any password is tried on it.
    const DiaryHealth::RecordLook look = DiaryHealth::passwordRecord(diary);
    if (look.damage) {
        rescue(*look.damage);
        return;
    }
    // The key takes Argon2's time, most of a second on purpose. It is derived on a thread while SQLite checks every
    // page here, for damage that the schema and the record do not show, and then the main screen is made, hidden,
    // with its list read: the user waits for the longer of the two instead of both. The check comes before the main
    // screen, whose list load would otherwise report the same damage in a box of its own.
    std::future<DiaryKeyPtr> opening = std::async(std::launch::async, [record = look.record, password = Text1->text()] {
        return Vault::openPasswordRecord(record, password);
    });
    if (const std::optional<QString> damage = DiaryHealth::pageDamage(diary)) {
        // Whether or not the password opens the record, the file is what failed.
        rescue(*damage);
        return;
    }
    prepareMain();
    DiaryKeyPtr key;
    try {
        key = opening.get();
    } catch (...) {
        navigator_.discardPreparedMain();
        throw;
    }
    if (key) {
        // The password has done its work; it does not stay in the box while the diary is open.
        Text1->clear();
        navigator_.openMain(std::move(key));
        unload();
        return;
    }
    navigator_.discardPreparedMain();
    refuseWrongPassword();
}

// Only here has a password been tried on a sound file and a whole record, and failed.
void GirisEkrani::refuseWrongPassword() {
    showMessage({QStringLiteral("Şifreniz Yanlış."), QStringLiteral("Hatalı Şifre"), MessageButtons::Ok,
                 MessageIcon::Critical});
    refuse();
    if (++wrongInARow_ < kWrongBeforeRecovery)
        return;
    wrongInARow_ = 0;
    if (showMessage({QStringLiteral("Şifrenizi mi unuttunuz? Kurtarma anahtarınızla günlüğü açıp yeni bir şifre "
                                    "belirleyebilirsiniz."),
                     QStringLiteral("Şifremi Unuttum"), MessageButtons::YesNo, MessageIcon::None, MessageAnswer::No}) ==
        MessageAnswer::Yes)
        offerRecovery();
}

void GirisEkrani::offerRecovery() {
    if (!DiaryRecovery(ProgramFolder(programFolder()).diaryFile()).hasRecord()) {
        showMessage({QStringLiteral("Bu günlük için bir kurtarma anahtarı oluşturulmamış, bu yüzden şifre olmadan "
                                    "açılamaz. Şifrenizi hatırlayıp giriş yaptığınızda Araçlar menüsündeki "
                                    "\"Kurtarma anahtarı...\" komutuyla bir kurtarma anahtarı oluşturun; bir "
                                    "dahaki sefere günlüğü onunla açabilirsiniz."),
                     QStringLiteral("Kurtarma Anahtarı Yok"), MessageButtons::Ok, MessageIcon::Information});
        return;
    }
    // The login waits behind, hidden, and comes back when the recovery is cancelled.
    auto* recovery = new KurtarmaGirisi(
        services_,
        [self = QPointer<GirisEkrani>(this)](DiaryKeyPtr key) {
            if (self)
                self->openWithRecoveredKey(std::move(key));
        },
        [self = QPointer<GirisEkrani>(this)] {
            if (self) {
                self->show();
                self->activateWindow();
                self->Text1->setFocus();
            }
        });
    recovery->show();
    recovery->raise();
    recovery->activateWindow();
    hide();
}

void GirisEkrani::openWithRecoveredKey(DiaryKeyPtr key) {
    runReportingFailures(services_, nullptr, [&] {
        navigator_.openMain(std::move(key));
        unload();
    });
}

void GirisEkrani::prepareMain() {
    try {
        navigator_.prepareMain();
    } catch (const Failure&) {
        // Not made now: after the password the main screen is opened as usual, and what stops it is reported there.
    }
}

void GirisEkrani::rescue(const QString& reason) {
    // Nothing was refused: the box is emptied, not reddened, and waits for the password of the diary in place after.
    Text1->clear();
    DamagedDiary::tellAndOffer(services_, this, reason);
    Text1->setFocus();
}

void GirisEkrani::refuse() {
    Text1->markRefused();
    Text1->clear();
    Text1->setFocus();
}

void GirisEkrani::Command2_Click() {
    unload();
    services_.programEnd.endNow();
}

void GirisEkrani::Form_MouseMove(Qt::MouseButtons buttons, const QPoint& global) {
    drag_.moved(buttons, global);
}

void GirisEkrani::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    banner_.paint(&painter, kBannerRect);
}

// Only presses and moves over the background arrive here: the box and the pictures take their own. A press alone
// moves nothing: the window follows once the pointer moves with the button held.
void GirisEkrani::mousePressEvent(QMouseEvent* event) {
    drag_.pressed(event->buttons(), event->globalPosition().toPoint());
}

void GirisEkrani::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove(event->buttons(), event->globalPosition().toPoint());
}

void GirisEkrani::mouseReleaseEvent(QMouseEvent* event) {
    drag_.released();
    Screen::mouseReleaseEvent(event);
}

void GirisEkrani::closeEvent(QCloseEvent* event) {
    // Closed by the window system (say Alt+F4) rather than by a handler: that is the close, it ends the program.
    const bool closedByUser = !isUnloaded();
    Screen::closeEvent(event);
    if (closedByUser)
        services_.programEnd.endNow();
}
