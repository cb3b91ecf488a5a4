// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sifreilk.h"

#include "Accessibility.h"
#include "ClassicFont.h"
#include "Controls.h"
#include "DiaryDatabase.h"
#include "Failure.h"
#include "KurtarmaAnahtari.h"
#include "PasswordBox.h"
#include "Vault.h"
#include "WeakPasswordQuestion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Controls;

namespace {
const QString kFailureText = QStringLiteral("HATAAA VARRRR");
// Qt's palette has no inactive caption role; this is the colour Windows gives it by default.
constexpr QColor kInactiveCaption(191, 205, 219);

// A label whose text is centred and wrapped within its width.
QLabel* centredLabel(QWidget* screen, const char* name, const QString& text, const QRect& place, const QColor& colour) {
    QLabel* centred = label(screen, name, text, place, colour);
    centred->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    centred->setWordWrap(true);
    return centred;
}

// The same on a background of the system's button text colour.
QLabel* bannerLabel(QWidget* screen, const char* name, const QString& text, const QRect& place, const QColor& colour) {
    QLabel* banner = centredLabel(screen, name, text, place, colour);
    fillBackground(banner, QApplication::palette().color(QPalette::ButtonText));
    return banner;
}
} // namespace

Sifreilk::Sifreilk(Services& services, Navigator& navigator)
    : Screen(services)
    , navigator_(navigator) {
    becomeFixedToolWindow();
    setWindowTitle(QStringLiteral("Şifre Belirleyin.."));
    setFixedSize(fromTwips(0, 0, 4365, 2685).size());
    setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25));
    fillBackground(this, Qt::black);
    centreOnScreen(this);

    Label1 = bannerLabel(this, "Label1",
                         QStringLiteral("Bu ekran, program ilk kullanıldığında çıkan bir şifre belirleme ekranıdır."),
                         fromTwips(0, 120, 4335, 495), kInactiveCaption);
    Label2 = centredLabel(this, "Label2",
                          QStringLiteral("Belirleyeceğiniz şifre veri tabanınıza bir algoritmayla kayıt edilmektedir."),
                          fromTwips(0, 720, 4335, 375), kInactiveCaption);
    Label3 = bannerLabel(this, "Label3", QStringLiteral("Lütfen Şifrenizi kimseye söylemeyiniz."),
                         fromTwips(0, 1200, 4335, 255), QColor(255, 255, 0));
    Label3->setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25, true));
    Text1 = placePasswordBox(this, "Text1", fromTwips(1800, 1560, 2175, 285));
    Label4 = label(this, "Label4", QStringLiteral("Şifreniz :"), fromTwips(240, 1560, 1215, 255), Qt::white);
    Text2 = placePasswordBox(this, "Text2", fromTwips(1800, 1920, 2175, 285));
    Label5 = label(this, "Label5", QStringLiteral("Şifreniz Tekrar :"), fromTwips(240, 1920, 1215, 255), Qt::white);
    Command1 = button(this, "Command1", QStringLiteral("&T a m a m"), fromTwips(240, 2280, 1695, 255));
    Command2 = button(this, "Command2", QStringLiteral("Vazgeç"), fromTwips(2160, 2280, 1815, 255));

    Accessibility::nameAfterLabel(Text1, Label4);
    Accessibility::nameAfterLabel(Text2, Label5);

    connect(Command1, &QPushButton::clicked, this, &Sifreilk::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Sifreilk::Command2_Click);
    Text2->installEventFilter(this);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();
}

void Sifreilk::Form_Load() {
    try {
        DiaryDatabase::inFolder(programFolder()).hasPasswordRecord();
    } catch (const std::exception&) {
        showMessage({kFailureText});
    }
}

void Sifreilk::Command1_Click() {
    if (Text2->text() != Text1->text()) {
        showMessage({QStringLiteral("Lütfen Şifrenizi Tekrarlarken Dikkat ediniz"), QStringLiteral("Tekrar Hatası!"),
                     MessageButtons::Ok, MessageIcon::Critical});
        Text1->markRefused();
        Text2->markRefused();
        Text1->setFocus();
        return;
    }
    // The login refuses an empty password, so a diary given one could never be opened again.
    if (Text1->text().isEmpty()) {
        showMessage({QStringLiteral("Boş şifre belirleyemezsiniz. Lütfen bir şifre yazın."),
                     QStringLiteral("Boş Şifre!"), MessageButtons::Ok, MessageIcon::Critical});
        Text1->setFocus();
        return;
    }
    // A weak password is the user's to choose; No goes back to typing with nothing stored.
    if (!WeakPasswordQuestion::allows(services_, this, Text1->text())) {
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    try {
        storePassword();
    } catch (const std::exception&) { // a store or vault failure, or no locked memory left for the key
        showMessage({kFailureText});
    }
}

void Sifreilk::storePassword() {
    const DiaryDatabase database = DiaryDatabase::inFolder(programFolder());
    // The screen is meant for an empty password table. A password stored meanwhile, say by an earlier
    // confirmation whose hand-over to the login failed, is kept: a second row would be silently ignored.
    if (database.hasPasswordRecord()) {
        showMessage({QStringLiteral("Bu günlüğün şifresi daha önce belirlenmiş; yeni şifre kaydedilmedi. "
                                    "Lütfen giriş ekranında o şifreyle giriş yapın."),
                     QStringLiteral("Şifre Zaten Var"), MessageButtons::Ok, MessageIcon::Critical});
    } else {
        const DiaryKeyPtr key = DiaryKey::random();
        database.addPasswordRecord(Vault::createPasswordRecord(Text1->text(), *key));
        Text1->clear();
        Text2->clear();
        showMessage({QStringLiteral("Parolanızı Başarıyla oluşturdunuz."), QStringLiteral("Parola Oluşturuldu!"),
                     MessageButtons::Ok, MessageIcon::Information});
        if (showRecoveryKey(database.path(), key)) {
            // The login comes once the key screen is gone, so that the key is never left on show beside the diary.
            hide();
            return;
        }
    }
    navigator_.openLogin();
    unload();
}

bool Sifreilk::showRecoveryKey(const QString& diaryPath, const DiaryKeyPtr& key) {
    KurtarmaAnahtari* screen = nullptr;
    try {
        screen = KurtarmaAnahtari::withNewKey(
            services_, diaryPath, *key, [key] { return key; },
            [self = QPointer<Sifreilk>(this)] {
                if (self)
                    self->handOverToLogin();
            });
    } catch (const Failure& failure) {
        // The password stands: the diary opens with it, and the key can be made later from the main screen.
        showMessage({QStringLiteral("Kurtarma anahtarı oluşturulamadı: %1\nŞifreniz kaydedildi. Araçlar menüsündeki "
                                    "\"Kurtarma anahtarı...\" komutuyla daha sonra oluşturabilirsiniz.")
                         .arg(failure.description()),
                     QStringLiteral("Kurtarma Anahtarı"), MessageButtons::Ok, MessageIcon::Critical});
        return false;
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
    return true;
}

void Sifreilk::handOverToLogin() {
    try {
        navigator_.openLogin();
        unload();
    } catch (const std::exception&) {
        // The password is stored; the screen comes back, and a second confirmation says so.
        show();
        showMessage({kFailureText});
    }
}

void Sifreilk::Command2_Click() {
    unload();
    services_.programEnd.endNow();
}

void Sifreilk::Text2_GotFocus() {
    Command1->setDefault(true);
}

bool Sifreilk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text2 && event->type() == QEvent::FocusIn)
        Text2_GotFocus();
    return Screen::eventFilter(watched, event);
}

void Sifreilk::closeEvent(QCloseEvent* event) {
    // The caption's close box cancels just as "Vazgeç" does: nothing is stored and the program ends.
    const bool closedByUser = !isUnloaded();
    Screen::closeEvent(event);
    if (closedByUser)
        services_.programEnd.endNow();
}
