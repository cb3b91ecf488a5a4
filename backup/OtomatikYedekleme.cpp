// SPDX-License-Identifier: GPL-3.0-or-later
#include "OtomatikYedekleme.h"

#include "AutoBackup.h"
#include "BackupCopies.h"
#include "Controls.h"
#include "DiaryFiles.h"
#include "DiaryText.h"
#include "Failure.h"
#include "FailureReport.h"
#include "RestoreSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {
const QString kTitle = QStringLiteral("Otomatik Yedekleme");
constexpr int kPathRole = Qt::UserRole;
constexpr int kGoodRole = Qt::UserRole + 1;
constexpr int kWhenRole = Qt::UserRole + 2;

QSpinBox* countBox(QWidget* parent, const char* name, int minimum) {
    auto* box = Controls::place<QSpinBox>(parent, name, {});
    box->setRange(minimum, 999);
    return box;
}

QString shown(const QDateTime& moment) {
    return DiaryText::date(moment) + QStringLiteral(" ") + moment.toString(QStringLiteral("HH:mm"));
}
} // namespace

OtomatikYedekleme::OtomatikYedekleme(Services& services, Session& session, AutoBackup& backups, const QWidget* owner)
    : Screen(services)
    , session_(session)
    , backups_(backups) {
    setObjectName(QStringLiteral("OtomatikYedekleme"));
    setWindowFlags(Qt::Tool);
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    resize(560, 440);
    buildLayout();
    connect(ChkAcik, &QCheckBox::clicked, this, &OtomatikYedekleme::ChkAcik_Click);
    connect(CmdKlasor, &QPushButton::clicked, this, &OtomatikYedekleme::CmdKlasor_Click);
    for (QSpinBox* box : {SpnGun, SpnHafta, SpnAy})
        connect(box, &QSpinBox::editingFinished, this, &OtomatikYedekleme::Spn_Change);
    connect(CmdSimdi, &QPushButton::clicked, this, &OtomatikYedekleme::CmdSimdi_Click);
    connect(CmdGeriYukle, &QPushButton::clicked, this, &OtomatikYedekleme::CmdGeriYukle_Click);
    connect(CmdKapat, &QPushButton::clicked, this, &Screen::unload);
    connect(LstKopyalar, &QListWidget::itemSelectionChanged, this, &OtomatikYedekleme::enableRestore);
    connect(&backups_, &AutoBackup::copyEnded, this, &OtomatikYedekleme::copyEnded);
    setCancelButton(CmdKapat);
    Controls::centreOver(this, owner);
}

void OtomatikYedekleme::buildLayout() {
    ChkAcik = Controls::place<QCheckBox>(this, "ChkAcik", {});
    ChkAcik->setText(QStringLiteral("Otomatik yedekleme &açık (günde bir kopya)"));
    LblKlasor = Controls::place<QLabel>(this, "LblKlasor", {});
    LblKlasor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CmdKlasor = Controls::place<QPushButton>(this, "CmdKlasor", {});
    CmdKlasor->setText(QStringLiteral("Klasör &seç..."));
    SpnGun = countBox(this, "SpnGun", 1);
    SpnHafta = countBox(this, "SpnHafta", 0);
    SpnAy = countBox(this, "SpnAy", 0);
    LblSonYedek = Controls::place<QLabel>(this, "LblSonYedek", {});
    CmdSimdi = Controls::place<QPushButton>(this, "CmdSimdi", {});
    CmdSimdi->setText(QStringLiteral("Şimdi &yedekle"));
    LstKopyalar = Controls::place<QListWidget>(this, "LstKopyalar", {});
    CmdGeriYukle = Controls::place<QPushButton>(this, "CmdGeriYukle", {});
    CmdGeriYukle->setText(QStringLiteral("Seçileni &geri yükle"));
    CmdGeriYukle->setEnabled(false);
    CmdKapat = Controls::place<QPushButton>(this, "CmdKapat", {});
    CmdKapat->setText(QStringLiteral("&Kapat"));
    LblDurum = Controls::place<QLabel>(this, "LblDurum", {});
    LblDurum->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(ChkAcik, 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Yedek klasörü:"), this), 1, 0);
    layout->addWidget(LblKlasor, 1, 1, 1, 2);
    layout->addWidget(CmdKlasor, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Saklanacak kopyalar (günlük, haftalık, aylık):"), this), 2, 0, 1, 1);
    layout->addWidget(SpnGun, 2, 1);
    layout->addWidget(SpnHafta, 2, 2);
    layout->addWidget(SpnAy, 2, 3);
    layout->addWidget(LblSonYedek, 3, 0, 1, 3);
    layout->addWidget(CmdSimdi, 3, 3);
    layout->addWidget(new QLabel(QStringLiteral("Klasördeki kopyalar:"), this), 4, 0, 1, 4);
    layout->addWidget(LstKopyalar, 5, 0, 1, 4);
    layout->addWidget(LblDurum, 6, 0, 1, 3);
    layout->addWidget(CmdGeriYukle, 6, 3);
    layout->addWidget(CmdKapat, 7, 3);
}

void OtomatikYedekleme::Form_Load() {
    showSettings();
    listCopies();
}

void OtomatikYedekleme::showSettings() {
    const AutoBackupSettings& settings = backups_.settings();
    ChkAcik->setChecked(settings.on);
    ChkAcik->setEnabled(!settings.folder.isEmpty());
    LblKlasor->setText(settings.folder.isEmpty() ? QStringLiteral("Klasör seçilmedi")
                                                 : QDir::toNativeSeparators(settings.folder));
    SpnGun->setValue(settings.keep.days);
    SpnHafta->setValue(settings.keep.weeks);
    SpnAy->setValue(settings.keep.months);
    LblSonYedek->setText(settings.lastGoodCopy ? QStringLiteral("Son iyi yedek: ") + shown(*settings.lastGoodCopy)
                                               : QStringLiteral("Henüz otomatik yedek alınmadı."));
    CmdSimdi->setEnabled(!settings.folder.isEmpty() && !backups_.isCopying());
}

void OtomatikYedekleme::listCopies() {
    checks_.cancel();
    LstKopyalar->clear();
    const QString folder = backups_.settings().folder;
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        LblDurum->setText(QStringLiteral("Yedek klasörü bulunamadı (takılı değil mi?): ") + folder);
        return;
    }
    QStringList paths;
    for (const BackupCopy& copy : BackupCopies::list(folder)) {
        auto* item = new QListWidgetItem(shown(copy.moment) + QStringLiteral(" — denetleniyor…"), LstKopyalar);
        item->setData(kPathRole, copy.path);
        item->setData(kWhenRole, shown(copy.moment));
        item->setData(kGoodRole, false);
        paths << copy.path;
    }
    checks_.start(paths, [this](qsizetype row, const InspectedCopy& inspected) { showCheck(row, inspected); });
}

void OtomatikYedekleme::showCheck(qsizetype row, const InspectedCopy& inspected) {
    QListWidgetItem* item = LstKopyalar->item(int(row));
    const QString when = item->data(kWhenRole).toString();
    const bool good = inspected.damage.isEmpty();
    item->setText(good ? QStringLiteral("%1 — %2 kayıt").arg(when).arg(inspected.entries)
                       : QStringLiteral("%1 — bozuk: %2").arg(when, inspected.damage));
    item->setData(kGoodRole, good);
    enableRestore();
}

void OtomatikYedekleme::enableRestore() {
    const QListWidgetItem* item = LstKopyalar->currentItem();
    CmdGeriYukle->setEnabled(item && item->isSelected() && item->data(kGoodRole).toBool());
}

bool OtomatikYedekleme::change(const std::function<void(AutoBackupSettings&)>& change) {
    try {
        backups_.changeSettings(change);
        return true;
    } catch (const Failure& failure) {
        LblDurum->setText(QStringLiteral("Ayar kaydedilemedi: ") + failure.description());
        showSettings();
        return false;
    }
}

void OtomatikYedekleme::ChkAcik_Click(bool on) {
    if (change([on](AutoBackupSettings& settings) { settings.on = on; }) && on)
        backups_.check();
    showSettings();
}

void OtomatikYedekleme::CmdKlasor_Click() {
    const QString start = backups_.settings().folder.isEmpty() ? QDir::homePath() : backups_.settings().folder;
    const std::optional<QString> folder =
        services_.files.askFolder(this, {QStringLiteral("Yedek klasörü"), start, {}, {}});
    if (!folder)
        return;
    if (isRefused(*folder))
        return;
    // A folder chosen is a wish for copies: it turns them on.
    if (change([&](AutoBackupSettings& settings) {
            settings.folder = *folder;
            settings.on = true;
            settings.missingSince.reset();
        }))
        backups_.check();
    showSettings();
    listCopies();
}

bool OtomatikYedekleme::isRefused(const QString& folder) {
    try {
        const std::optional<QString> refusal = backups_.refusalOf(folder);
        if (refusal)
            LblDurum->setText(*refusal);
        return refusal.has_value();
    } catch (const Failure& failure) {
        LblDurum->setText(QStringLiteral("Ayar kaydedilemedi: ") + failure.description());
        return true;
    }
}

void OtomatikYedekleme::Spn_Change() {
    const KeepPolicy keep{SpnGun->value(), SpnHafta->value(), SpnAy->value()};
    change([keep](AutoBackupSettings& settings) { settings.keep = keep; });
}

void OtomatikYedekleme::CmdSimdi_Click() {
    if (!backups_.copyNow()) {
        LblDurum->setText(QStringLiteral("Şu anda yedek alınamıyor: klasör yok ya da başka bir iş sürüyor."));
        return;
    }
    LblDurum->setText(QStringLiteral("Yedek alınıyor…"));
    CmdSimdi->setEnabled(false);
}

void OtomatikYedekleme::copyEnded(const QString& path, const QString& failure) {
    LblDurum->setText(path.isEmpty() ? QStringLiteral("Yedek alınamadı: ") + failure
                                     : QStringLiteral("Yedek alındı: ") + QFileInfo(path).fileName());
    showSettings();
    listCopies();
}

void OtomatikYedekleme::CmdGeriYukle_Click() {
    const QListWidgetItem* item = LstKopyalar->currentItem();
    if (!item || !item->data(kGoodRole).toBool())
        return;
    const QString copy = item->data(kPathRole).toString();
    const LockHold hold(session_);
    const QString when = item->data(kWhenRole).toString();
    if (!RestoreSteps::confirmed(services_, this, when, programFolder(), copy))
        return;
    runReportingFailures(services_, this, [this, &copy] {
        const RestoreSteps::CopyOpening opening = RestoreSteps::copyKey(services_, this, copy);
        if (opening.key)
            restore(copy, opening);
    });
}

void OtomatikYedekleme::restore(const QString& copy, const RestoreSteps::CopyOpening& opening) {
    const bool syncing =
        RestoreSteps::replaceDiary(programFolder(), copy, session_.key(), *opening.key, opening.newPassword);
    RestoreSteps::tellDone(services_, this, syncing);
    unload();
    session_.end(Session::End::Restore);
}
