// SPDX-License-Identifier: GPL-3.0-or-later
#include "KurtarmaAnahtari.h"

#include "Accessibility.h"
#include "ClipboardWipe.h"
#include "Controls.h"
#include "DiaryExport.h"
#include "ExportFile.h"
#include "FailureNumbers.h"
#include "DiaryRecovery.h"
#include "Failure.h"
#include "RecoveryConfirmation.h"
#include "RecoveryKey.h"
#include "RecoveryKeyPage.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

namespace {
const QString kTitle = QStringLiteral("Kurtarma Anahtarı");
constexpr double kKeyPoints = 18;
} // namespace

KurtarmaAnahtari::KurtarmaAnahtari(Services& services, QString keyText, QString lastGroup,
                                   std::function<void()> keepConfirmation, std::function<void()> afterClosing,
                                   const QWidget* owner)
    : Screen(services)
    , keyText_(std::move(keyText))
    , madeAt_(services.clock.now())
    , lastGroup_(std::move(lastGroup))
    , keepConfirmation_(std::move(keepConfirmation))
    , afterClosing_(std::move(afterClosing)) {
    setObjectName(QStringLiteral("KurtarmaAnahtari"));
    becomeFixedToolWindow();
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    buildLayout();
    connect(CmdYazdir, &QPushButton::clicked, this, &KurtarmaAnahtari::CmdYazdir_Click);
    connect(CmdPdf, &QPushButton::clicked, this, &KurtarmaAnahtari::CmdPdf_Click);
    connect(CmdKopyala, &QPushButton::clicked, this, &KurtarmaAnahtari::CmdKopyala_Click);
    connect(CmdOnayla, &QPushButton::clicked, this, &KurtarmaAnahtari::CmdOnayla_Click);
    connect(TxtSonGrup, &QLineEdit::returnPressed, this, &KurtarmaAnahtari::CmdOnayla_Click);
    connect(CmdSonra, &QPushButton::clicked, this, &KurtarmaAnahtari::CmdSonra_Click);
    setCancelButton(CmdSonra);
    adjustSize();
    setFixedSize(size());
    Controls::centreOver(this, owner);
    TxtSonGrup->setFocus();
}

KurtarmaAnahtari* KurtarmaAnahtari::withNewKey(Services& services, const QString& diaryPath, const DiaryKey& key,
                                               std::function<DiaryKeyPtr()> currentKey,
                                               std::function<void()> afterClosing, const QWidget* owner) {
    const RecoverySecret secret = DiaryRecovery(diaryPath).makeKey(key);
    const auto keep = [diaryPath, currentKey = std::move(currentKey)] {
        const DiaryKeyPtr key = currentKey();
        if (!key)
            throw Failure(FailureNumber::kKeyRevoked, QStringLiteral("Günlük kilitlendi; onay kaydedilemedi."));
        RecoveryConfirmation::keep(diaryPath, *key);
    };
    return new KurtarmaAnahtari(services, RecoveryKey::format(secret), RecoveryKey::lastGroup(secret), keep,
                                std::move(afterClosing), owner);
}

void KurtarmaAnahtari::buildLayout() {
    LblAciklama = Controls::place<QLabel>(this, "LblAciklama", {});
    LblAciklama->setText(RecoveryKeyPage::purpose());
    LblAciklama->setWordWrap(true);
    LblAnahtar = Controls::place<QLabel>(this, "LblAnahtar", {});
    LblAnahtar->setText(keyText_);
    QFont keyFont(QStringLiteral("monospace"));
    keyFont.setStyleHint(QFont::Monospace);
    keyFont.setFixedPitch(true);
    keyFont.setPointSizeF(kKeyPoints);
    keyFont.setBold(true);
    LblAnahtar->setFont(keyFont);
    LblAnahtar->setAlignment(Qt::AlignCenter);
    LblAnahtar->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LblAnahtar->setAccessibleName(kTitle);
    CmdYazdir = Controls::button(this, "CmdYazdir", QStringLiteral("&Yazdır"), {});
    CmdPdf = Controls::button(this, "CmdPdf", QStringLiteral("&PDF olarak kaydet"), {});
    CmdKopyala = Controls::button(this, "CmdKopyala", QStringLiteral("&Kopyala"), {});
    CmdKopyala->setToolTip(QStringLiteral("Pano bir dakika sonra temizlenir."));
    LblSonGrup = Controls::place<QLabel>(this, "LblSonGrup", {});
    LblSonGrup->setText(QStringLiteral("Anahtarı sakladığınızı onaylamak için son &grubunu yazın:"));
    TxtSonGrup = Controls::place<QLineEdit>(this, "TxtSonGrup", {});
    TxtSonGrup->setFont(keyFont);
    Accessibility::nameAfterLabel(TxtSonGrup, LblSonGrup);
    CmdOnayla = Controls::button(this, "CmdOnayla", QStringLiteral("&Onayla"), {});
    CmdSonra = Controls::button(this, "CmdSonra", QStringLiteral("&Sonra"), {});
    LblDurum = Controls::place<QLabel>(this, "LblDurum", {});
    LblDurum->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(LblAciklama, 0, 0, 1, 3);
    layout->addWidget(LblAnahtar, 1, 0, 1, 3);
    layout->addWidget(CmdYazdir, 2, 0);
    layout->addWidget(CmdPdf, 2, 1);
    layout->addWidget(CmdKopyala, 2, 2);
    layout->addWidget(LblSonGrup, 3, 0, 1, 3);
    layout->addWidget(TxtSonGrup, 4, 0, 1, 2);
    layout->addWidget(CmdOnayla, 4, 2);
    layout->addWidget(LblDurum, 5, 0, 1, 2);
    layout->addWidget(CmdSonra, 5, 2);
    // Room beside the key, and for two lines of outcome, so that nothing moves when one is told.
    LblAnahtar->setMinimumWidth(LblAnahtar->sizeHint().width() + 4 * LblAnahtar->fontMetrics().averageCharWidth());
    LblAnahtar->setMinimumHeight(LblAnahtar->sizeHint().height() * 3 / 2);
    LblAciklama->setMinimumWidth(LblAnahtar->minimumWidth());
    LblDurum->setMinimumHeight(2 * LblDurum->fontMetrics().lineSpacing());
}

void KurtarmaAnahtari::CmdYazdir_Click() {
    try {
        print();
    } catch (const Failure& failure) {
        showMessage({QStringLiteral("Kurtarma anahtarı yazdırılamadı: %1").arg(failure.description()), kTitle,
                     MessageButtons::Ok, MessageIcon::Critical});
    }
}

void KurtarmaAnahtari::print() {
    QPrinter printer(QPrinter::HighResolution);
    const bool asked = services_.printing.askPrintDialog(printer, this);
    activateWindow();
    if (!asked)
        return;
    RecoveryKeyPage::paint(printer, keyText_, madeAt_);
    LblDurum->setText(QStringLiteral("Kurtarma anahtarı yazdırıldı."));
}

void KurtarmaAnahtari::CmdPdf_Click() {
    try {
        saveAsPdf();
    } catch (const Failure& failure) {
        showMessage({QStringLiteral("Kurtarma anahtarı kaydedilemedi: %1").arg(failure.description()), kTitle,
                     MessageButtons::Ok, MessageIcon::Critical});
    }
}

void KurtarmaAnahtari::saveAsPdf() {
    const std::optional<QString> target =
        services_.files.askFileToWrite(this, {QStringLiteral("Kurtarma anahtarını PDF olarak kaydet"),
                                              QDir::home().filePath(QStringLiteral("Türvük kurtarma anahtarı.pdf")),
                                              QStringLiteral("PDF dosyası (*.pdf)"), QStringLiteral("pdf")});
    // The window manager may give the keyboard to another window once the dialog is gone.
    activateWindow();
    if (!target)
        return;
    DiaryExport::checkTarget(programFolder(), *target);
    // Whole or not at all, and readable by its owner only.
    ExportFile file(*target);
    file.write(RecoveryKeyPage::pdf(keyText_, madeAt_));
    file.commit();
    LblDurum->setText(QStringLiteral("Kurtarma anahtarı %1 dosyasına kaydedildi. Dosyayı bu bilgisayardan "
                                     "ayrı bir yere taşıyın.")
                          .arg(QDir::toNativeSeparators(*target)));
}

void KurtarmaAnahtari::CmdKopyala_Click() {
    ClipboardWipe::copy(keyText_);
    LblDurum->setText(QStringLiteral("Kurtarma anahtarı panoya kopyalandı; pano bir dakika sonra temizlenecek."));
}

void KurtarmaAnahtari::CmdOnayla_Click() {
    if (RecoveryKey::readTyped(TxtSonGrup->text()) != lastGroup_) {
        LblDurum->setText(QStringLiteral("Yazdığınız grup anahtarın son grubu değil. Sakladığınız anahtara bakıp son "
                                         "grubu yeniden yazın."));
        TxtSonGrup->selectAll();
        TxtSonGrup->setFocus();
        return;
    }
    try {
        keepConfirmation_();
    } catch (const Failure& failure) {
        showMessage({QStringLiteral("Onay kaydedilemedi: %1").arg(failure.description()), kTitle, MessageButtons::Ok,
                     MessageIcon::Critical});
        return;
    }
    emit confirmed();
    showMessage({QStringLiteral("Kurtarma anahtarınız onaylandı. Onu bilgisayardan ayrı, güvenli bir yerde saklayın."),
                 kTitle, MessageButtons::Ok, MessageIcon::Information});
    unload();
}

void KurtarmaAnahtari::CmdSonra_Click() {
    unload();
}

void KurtarmaAnahtari::closeEvent(QCloseEvent* event) {
    Screen::closeEvent(event);
    if (const std::function<void()> after = std::exchange(afterClosing_, nullptr))
        after();
}
