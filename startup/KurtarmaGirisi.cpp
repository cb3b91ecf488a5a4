// SPDX-License-Identifier: GPL-3.0-or-later
#include "KurtarmaGirisi.h"

#include "Accessibility.h"
#include "Controls.h"
#include "DiaryRecovery.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "PasswordBox.h"
#include "ProgramFolder.h"
#include "WaitingWork.h"
#include "WeakPasswordQuestion.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTitle = QStringLiteral("Kurtarma Anahtarıyla Giriş");
} // namespace

KurtarmaGirisi::KurtarmaGirisi(Services& services, std::function<void(DiaryKeyPtr)> opened,
                               std::function<void()> cancelled)
    : Screen(services)
    , opened_(std::move(opened))
    , cancelled_(std::move(cancelled)) {
    setObjectName(QStringLiteral("KurtarmaGirisi"));
    becomeFixedToolWindow();
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    buildLayout();
    connect(Command1, &QPushButton::clicked, this, &KurtarmaGirisi::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &KurtarmaGirisi::Command2_Click);
    Command1->setDefault(true);
    setCancelButton(Command2);
    adjustSize();
    setFixedSize(size());
    Controls::centreOnScreen(this);
    TxtAnahtar->setFocus();
}

void KurtarmaGirisi::buildLayout() {
    LblAciklama = Controls::place<QLabel>(this, "LblAciklama", {});
    LblAciklama->setText(QStringLiteral("Sakladığınız kurtarma anahtarını yazın, sonra günlüğünüz için yeni bir şifre "
                                        "belirleyin. Anahtar doğru değilse hiçbir şey değişmez."));
    LblAciklama->setWordWrap(true);
    LblAnahtar = Controls::place<QLabel>(this, "LblAnahtar", {});
    LblAnahtar->setText(QStringLiteral("&Kurtarma anahtarı:"));
    TxtAnahtar = Controls::place<QLineEdit>(this, "TxtAnahtar", {});
    QFont keyFont(QStringLiteral("monospace"));
    keyFont.setStyleHint(QFont::Monospace);
    keyFont.setFixedPitch(true);
    TxtAnahtar->setFont(keyFont);
    TxtAnahtar->setPlaceholderText(QStringLiteral("XXXX-XXXX-XXXX-XXXX-XXXX-XXXXXX"));
    LblAnahtar->setBuddy(TxtAnahtar);
    Label1 = Controls::place<QLabel>(this, "Label1", {});
    Label1->setText(QStringLiteral("&Yeni Şifreniz :"));
    Text1 = placePasswordBox(this, "Text1", {});
    Label1->setBuddy(Text1);
    Label2 = Controls::place<QLabel>(this, "Label2", {});
    Label2->setText(QStringLiteral("Yeni Şifreniz &Tekrar :"));
    Text2 = placePasswordBox(this, "Text2", {});
    Label2->setBuddy(Text2);
    Command1 = Controls::button(this, "Command1", QStringLiteral("T&amam"), {});
    Command2 = Controls::button(this, "Command2", QStringLiteral("&Vazgeç"), {});
    Accessibility::nameAfterLabel(TxtAnahtar, LblAnahtar);
    Accessibility::nameAfterLabel(Text1, Label1);
    Accessibility::nameAfterLabel(Text2, Label2);

    auto* layout = new QGridLayout(this);
    layout->addWidget(LblAciklama, 0, 0, 1, 3);
    layout->addWidget(LblAnahtar, 1, 0);
    layout->addWidget(TxtAnahtar, 1, 1, 1, 2);
    layout->addWidget(Label1, 2, 0);
    layout->addWidget(Text1, 2, 1, 1, 2);
    layout->addWidget(Label2, 3, 0);
    layout->addWidget(Text2, 3, 1, 1, 2);
    layout->addWidget(Command1, 4, 1);
    layout->addWidget(Command2, 4, 2);
    TxtAnahtar->setMinimumWidth(TxtAnahtar->fontMetrics().horizontalAdvance(TxtAnahtar->placeholderText()) * 5 / 4);
    setTabOrder(TxtAnahtar, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
}

void KurtarmaGirisi::Command1_Click() {
    std::optional<RecoverySecret> secret = openingKey();
    if (!secret)
        return;
    if (!newPasswordChosen())
        return;
    try {
        resetPassword(*secret);
    } catch (const Failure& failure) {
        tell(QStringLiteral("Yeni şifre kaydedilemedi: %1\nGünlüğünüz ve eski şifreniz olduğu gibi kaldı.")
                 .arg(failure.description()),
             kTitle);
    }
}

std::optional<RecoverySecret> KurtarmaGirisi::openingKey() {
    QString reason;
    std::optional<RecoverySecret> secret = RecoveryKey::parse(TxtAnahtar->text(), &reason);
    if (!secret) {
        tell(reason, QStringLiteral("Kurtarma Anahtarı"));
        TxtAnahtar->setFocus();
        return std::nullopt;
    }
    try {
        // Only tried here, so that a wrong key is told before a new password is asked for.
        DiaryRecovery(ProgramFolder(programFolder()).diaryFile()).openDiaryKey(*secret);
        return secret;
    } catch (const Failure& failure) {
        if (failure.number() == FailureNumber::kWrongRecoveryKey)
            tell(QStringLiteral("Bu kurtarma anahtarı bu günlüğü açmıyor. Günlüğünüz olduğu gibi kaldı; anahtarı "
                                "kontrol edip yeniden yazın."),
                 QStringLiteral("Hatalı Kurtarma Anahtarı"));
        else if (failure.number() == FailureNumber::kNoRecoveryKey)
            tell(QStringLiteral("Bu günlük için bir kurtarma anahtarı oluşturulmamış."), kTitle);
        else
            tell(QStringLiteral("Günlük açılamadı: %1").arg(failure.description()), kTitle);
    }
    TxtAnahtar->setFocus();
    TxtAnahtar->selectAll();
    return std::nullopt;
}

bool KurtarmaGirisi::newPasswordChosen() {
    // As the first password is asked: the login refuses an empty password, and a mistyped one would lock the user
    // out at once.
    if (Text1->text().isEmpty()) {
        tell(QStringLiteral("Boş şifre belirleyemezsiniz. Lütfen bir şifre yazın."), QStringLiteral("Boş Şifre!"));
        Text1->setFocus();
        return false;
    }
    if (Text2->text() != Text1->text()) {
        tell(QStringLiteral("Lütfen Şifrenizi Tekrarlarken Dikkat ediniz"), QStringLiteral("Tekrar Hatası!"));
        Text1->markRefused();
        Text2->markRefused();
        Text1->setFocus();
        return false;
    }
    if (!WeakPasswordQuestion::allows(services_, this, Text1->text())) {
        Text1->setFocus();
        Text1->selectAll();
        return false;
    }
    return true;
}

void KurtarmaGirisi::resetPassword(const RecoverySecret& secret) {
    const QString newPassword = Text1->text();
    const DiaryRecovery recovery(ProgramFolder(programFolder()).diaryFile());
    DiaryKeyPtr key;
    runWhileWaiting(this, QStringLiteral("Yazılarınız yeni şifrenizle yeniden şifreleniyor..."),
                    [&] { key = recovery.resetPassword(secret, newPassword); });
    TxtAnahtar->clear();
    Text1->clear();
    Text2->clear();
    showMessage({QStringLiteral("Yeni şifreniz kaydedildi, Lütfen şifrenizi unutmayın. Kurtarma anahtarınız "
                                "geçerliliğini koruyor."),
                 QStringLiteral("Başarılı.."), MessageButtons::Ok, MessageIcon::Information});
    const std::function<void(DiaryKeyPtr)> opened = std::exchange(opened_, nullptr);
    cancelled_ = nullptr;
    unload();
    opened(std::move(key));
}

void KurtarmaGirisi::tell(const QString& text, const QString& title) {
    showMessage({text, title, MessageButtons::Ok, MessageIcon::Critical});
}

void KurtarmaGirisi::Command2_Click() {
    unload();
}

void KurtarmaGirisi::closeEvent(QCloseEvent* event) {
    Screen::closeEvent(event);
    if (const std::function<void()> cancelled = std::exchange(cancelled_, nullptr))
        cancelled();
}
