// SPDX-License-Identifier: GPL-3.0-or-later
#include "GirisEkrani.h"

#include "Accessibility.h"
#include "ClassicFont.h"
#include "DiaryDatabase.h"
#include "FailureReport.h"
#include "PasswordBox.h"
#include "PictureButton.h"
#include "Vault.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {
// The banner picture is one pixel wider than the window; the window shows its left 424 pixels.
constexpr QRect kBannerRect(0, 0, 425, 142);
} // namespace

GirisEkrani::GirisEkrani(Services& services, Navigator& navigator)
    : Screen(services)
    , navigator_(navigator)
    , banner_(QStringLiteral(":/assets/login_banner.svg"))
    , Text1(new PasswordBox(this))
    , Image1(new PictureButton(QStringLiteral(":/assets/check.svg"), this))
    , Image2(new PictureButton(QStringLiteral(":/assets/cancel.svg"), this))
    , Command1(new QPushButton(QStringLiteral("&G i r i ş"), this))
    , Command2(new QPushButton(QStringLiteral("X"), this))
    , startMove_([this] {
        if (QWindow* window = windowHandle())
            window->startSystemMove();
    }) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // Qt lets a tool window close without counting it as the program's window. When the main screen closes for a
    // restore, this screen is the one left, and the program must not end with the main screen.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(QStringLiteral("Giriş Ekranı"));
    setFixedSize(424, 142);
    move(screen()->availableGeometry().center() - rect().center());

    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(144, 80, 121, 16);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFrame(false);
    Text1->setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 9.75, true));
    // Its label "Şifre :" is painted in the banner.
    Text1->setAccessibleName(QStringLiteral("Şifre"));

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(272, 72, 29, 29);
    Image1->setAccessibleName(QStringLiteral("Giriş"));
    connect(Image1, &PictureButton::clicked, this, &GirisEkrani::Image1_Click);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(304, 72, 29, 29);
    Image2->setAccessibleName(QStringLiteral("Vazgeç"));
    connect(Image2, &PictureButton::clicked, this, &GirisEkrani::Image2_Click);

    // Both buttons lie just below the window's bottom edge: never seen, there for Enter, Esc and Alt+G.
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(248, 144, 33, 25);
    Command1->setFont(ClassicFont::make(QStringLiteral("Arial"), 15.75, false, true));
    QPalette black = Command1->palette();
    black.setColor(QPalette::Button, Qt::black);
    Command1->setPalette(black);
    Command1->setDefault(true);
    Command1->setAccessibleName(Accessibility::spokenCaption(Command1->text()));
    connect(Command1, &QPushButton::clicked, this, &GirisEkrani::Command1_Click);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(192, 144, 25, 25);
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
    if (!DiaryDatabase::inFolder(programFolder()).hasPasswordRecord()) {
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
    const QByteArray record = DiaryDatabase::inFolder(programFolder()).firstPasswordRecord();
    if (DiaryKeyPtr key = Vault::openPasswordRecord(record, Text1->text())) {
        // The password has done its work; it does not stay in the box while the diary is open.
        Text1->clear();
        navigator_.openMain(std::move(key));
        unload();
        return;
    }
    showMessage({QStringLiteral("Şifreniz Yanlış."), QStringLiteral("Hatalı Şifre"), MessageButtons::Ok,
                 MessageIcon::Critical});
    refuse();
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

void GirisEkrani::Form_MouseMove(Qt::MouseButtons buttons) {
    if (buttons == Qt::LeftButton)
        startMove_();
}

void GirisEkrani::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    banner_.paint(&painter, kBannerRect);
}

// Only presses and moves over the background arrive here: the box and the pictures take their own.
void GirisEkrani::mousePressEvent(QMouseEvent* event) {
    Form_MouseMove(event->buttons());
}

void GirisEkrani::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove(event->buttons());
}

void GirisEkrani::closeEvent(QCloseEvent* event) {
    // Closed by the window system (say Alt+F4) rather than by a handler: that is the close, it ends the program.
    const bool closedByUser = !isUnloaded();
    Screen::closeEvent(event);
    if (closedByUser)
        services_.programEnd.endNow();
}
