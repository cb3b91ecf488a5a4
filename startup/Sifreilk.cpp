// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sifreilk.h"

#include "Accessibility.h"
#include "ClassicFont.h"
#include "DiaryDatabase.h"
#include "PasswordBox.h"
#include "Placement.h"
#include "Vault.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
const QString kFailureText = QStringLiteral("HATAAA VARRRR");
// Qt's palette has no inactive caption role; this is the colour Windows gives it by default.
constexpr QColor kInactiveCaption(191, 205, 219);

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry, const QColor& colour) {
    auto* label = placeControl<QLabel>(parent, name, geometry);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A label on a filled background of the system's button text colour.
void fillWithButtonText(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::ButtonText));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

PasswordBox* makeBox(QWidget* parent, const char* name, const QRect& geometry) {
    auto* box = placeControl<PasswordBox>(parent, name, geometry);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* button = placeControl<QPushButton>(parent, name, geometry);
    button->setText(text);
    button->setAccessibleName(Accessibility::spokenCaption(text));
    return button;
}
} // namespace

Sifreilk::Sifreilk(Services& services, Navigator& navigator)
    : Screen(services)
    , navigator_(navigator) {
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Şifre Belirleyin.."));
    setFixedSize(291, 179);
    setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    move(screen()->availableGeometry().center() - rect().center());

    Label1 = makeLabel(this, "Label1",
                       QStringLiteral("Bu ekran, program ilk kullanıldığında çıkan bir şifre belirleme ekranıdır."),
                       {0, 8, 289, 33}, kInactiveCaption);
    fillWithButtonText(Label1);
    Label2 = makeLabel(this, "Label2",
                       QStringLiteral("Belirleyeceğiniz şifre veri tabanınıza bir algoritmayla kayıt edilmektedir."),
                       {0, 48, 289, 25}, kInactiveCaption);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Lütfen Şifrenizi kimseye söylemeyiniz."), {0, 80, 289, 17},
                       QColor(255, 255, 0));
    fillWithButtonText(Label3);
    Label3->setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25, true));
    Text1 = makeBox(this, "Text1", {120, 104, 145, 19});
    Label4 = makeLabel(this, "Label4", QStringLiteral("Şifreniz :"), {16, 104, 81, 17}, Qt::white);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text2 = makeBox(this, "Text2", {120, 128, 145, 19});
    Label5 = makeLabel(this, "Label5", QStringLiteral("Şifreniz Tekrar :"), {16, 128, 81, 17}, Qt::white);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Command1 = makeButton(this, "Command1", QStringLiteral("&T a m a m"), {16, 152, 113, 17});
    Command2 = makeButton(this, "Command2", QStringLiteral("Vazgeç"), {144, 152, 121, 17});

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
    }
    navigator_.openLogin();
    unload();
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
