// SPDX-License-Identifier: GPL-3.0-or-later
#include "YonSifre.h"

#include "Accessibility.h"
#include "ClassicFont.h"
#include "Controls.h"
#include "DiaryDatabase.h"
#include "FailureReport.h"
#include "Session.h"
#include "PasswordBox.h"
#include "Vault.h"
#include "WaitingWork.h"
#include "WeakPasswordQuestion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Controls;

YonSifre::YonSifre(Services& services, Session& session, const QWidget* owner)
    : Screen(services)
    , session_(session) {
    setObjectName(QStringLiteral("YonSifre"));
    setWindowTitle(QStringLiteral("Yönetici Şifre Değişikliği"));
    becomeFixedToolWindow();
    setFixedSize(fromTwips(0, 0, 3960, 2430).size());
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    fillBackground(this, Qt::black);
    if (owner)
        centreOver(this, owner);

    Label1 = label(this, "Label1", QStringLiteral("Şu Anki Şifreniz:"), fromTwips(240, 360, 1455, 255), Qt::white);
    Text1 = placePasswordBox(this, "Text1", fromTwips(1800, 360, 1935, 285));
    Label2 = label(this, "Label2", QStringLiteral("Yeni Şifreniz :"), fromTwips(240, 720, 1335, 255), Qt::white);
    Text2 = placePasswordBox(this, "Text2", fromTwips(1800, 720, 1935, 285));
    Label3 =
        label(this, "Label3", QStringLiteral("Yeni Şifreniz Tekrar :"), fromTwips(240, 1080, 1575, 255), Qt::white);
    Text3 = placePasswordBox(this, "Text3", fromTwips(1800, 1080, 1935, 285));
    Command1 = button(this, "Command1", QStringLiteral("&Değiştir"), fromTwips(240, 1560, 1455, 255));
    Command2 = button(this, "Command2", QStringLiteral("&Vazgeç"), fromTwips(2160, 1560, 1575, 255));
    Label4 = label(this, "Label4", QStringLiteral("Şu anki şifrenizi yanlış yazarsanız, program kapatılacaktır."),
                   fromTwips(120, 1920, 3735, 495), QColor(255, 0, 0));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setWordWrap(true);
    Label4->setFont(ClassicFont::make(QStringLiteral("Tahoma"), 8.25, true));

    Accessibility::nameAfterLabel(Text1, Label1);
    Accessibility::nameAfterLabel(Text2, Label2);
    Accessibility::nameAfterLabel(Text3, Label3);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &YonSifre::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &YonSifre::Command2_Click);
}

void YonSifre::Form_Load() {
    DiaryDatabase::inFolder(programFolder()).firstPasswordRecord();
}

void YonSifre::Command1_Click() {
    if (Text2->text().isEmpty()) {
        unload();
        return;
    }
    // A lock waits until the entries are sealed again and the session has the new key.
    const LockHold hold(session_);
    runReportingFailures(services_, this, [this] { changePassword(); });
}

void YonSifre::Command2_Click() {
    unload();
}

void YonSifre::changePassword() {
    const DiaryDatabase database = DiaryDatabase::inFolder(programFolder());
    const DiaryKeyPtr oldKey = Vault::openPasswordRecord(database.firstPasswordRecord(), Text1->text());
    if (!oldKey) {
        // The red warning on the screen is the only notice.
        services_.programEnd.endNow();
        return;
    }
    if (Text3->text() != Text2->text()) {
        showMessage({QStringLiteral("Şifrenizi kontrol edin"), QStringLiteral("Tekrar Hatası!"), MessageButtons::Ok,
                     MessageIcon::Critical});
        Text2->setFocus();
        return;
    }
    // A weak password is the user's to choose; No goes back to typing with nothing changed.
    if (!WeakPasswordQuestion::allows(services_, this, Text2->text())) {
        Text2->setFocus();
        Text2->selectAll();
        return;
    }
    const QString newPassword = Text2->text();
    for (QLineEdit* box : {Text1, Text2, Text3})
        box->clear();
    // A new diary key, so that the old password opens nothing written after the change, even in an old copy.
    // Sealing a large diary again takes a while: it runs off the user-interface thread, with input held back.
    {
        // The draft is written under the old key first and waits until the session has the new one; the change
        // seals it again with the rest.
        const KeyChange change(session_);
        DiaryKeyPtr newKey;
        runWhileWaiting(this, QStringLiteral("Yazılarınız yeni şifrenizle yeniden şifreleniyor..."),
                        [&] { newKey = database.changePassword(*oldKey, newPassword); });
        session_.replaceKey(newKey);
    }
    showMessage({QStringLiteral("Şifreniz başarıyla değiştirildi, Lütfen şifrenizi unutmayın"),
                 QStringLiteral("Başarılı.."), MessageButtons::Ok, MessageIcon::Information});
    unload();
}
