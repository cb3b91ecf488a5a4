// SPDX-License-Identifier: GPL-3.0-or-later
#include "Esitleme.h"

#include "Accessibility.h"
#include "ClockJumps.h"
#include "Controls.h"
#include "DiarySync.h"
#include "Failure.h"
#include "SyncTelling.h"

#include <QDir>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("Eşitleme");

QString shownPeer(const SyncPeer& peer, const QDateTime& now) {
    const QString name = peer.name.isEmpty() ? QStringLiteral("Adını söylemeyen bir bilgisayar") : peer.name;
    const QString heard = peer.heard.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (ClockJumps::isAhead(peer.heard, now))
        return QStringLiteral("%1 — son haber: bilinmiyor (saat ileriyken %2 diye kaydedildi)").arg(name, heard);
    return QStringLiteral("%1 — son haber: %2").arg(name, heard);
}
} // namespace

Esitleme::Esitleme(Services& services, DiarySync& sync, const QWidget* owner)
    : Screen(services)
    , sync_(sync) {
    setObjectName(QStringLiteral("Esitleme"));
    setWindowFlags(Qt::Tool);
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    resize(560, 420);
    buildLayout();
    connect(CmdKlasor, &QPushButton::clicked, this, &Esitleme::CmdKlasor_Click);
    connect(CmdSimdi, &QPushButton::clicked, this, &Esitleme::CmdSimdi_Click);
    connect(CmdEsitlemeyiKapat, &QPushButton::clicked, this, &Esitleme::CmdEsitlemeyiKapat_Click);
    connect(TxtAd, &QLineEdit::editingFinished, this, &Esitleme::TxtAd_Change);
    connect(CmdKapat, &QPushButton::clicked, this, &Screen::unload);
    connect(&sync_, &DiarySync::passEnded, this, &Esitleme::passEnded);
    connect(&sync_, &DiarySync::settingsChanged, this, &Esitleme::showSettings);
    setCancelButton(CmdKapat);
    Controls::centreOver(this, owner);
}

void Esitleme::buildLayout() {
    LblKlasor = Controls::place<QLabel>(this, "LblKlasor", {});
    LblKlasor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblKlasor->setAccessibleName(QStringLiteral("Eşitleme klasörü"));
    CmdKlasor = Controls::button(this, "CmdKlasor", QStringLiteral("Klasör &seç..."), {});
    CmdSimdi = Controls::button(this, "CmdSimdi", QStringLiteral("Şimdi &eşitle"), {});
    CmdEsitlemeyiKapat = Controls::button(this, "CmdEsitlemeyiKapat", QStringLiteral("Eşitlemeyi &kapat"), {});
    auto* nameLabel = new QLabel(QStringLiteral("Bu bilgisayarın &adı:"), this);
    TxtAd = Controls::place<QLineEdit>(this, "TxtAd", {});
    Accessibility::nameAfterLabel(TxtAd, nameLabel);
    auto* peersLabel = new QLabel(QStringLiteral("Eşitlenen öteki &bilgisayarlar:"), this);
    LstBilgisayarlar = Controls::place<QListWidget>(this, "LstBilgisayarlar", {});
    Accessibility::nameAfterLabel(LstBilgisayarlar, peersLabel);
    LblSayilar = Controls::place<QLabel>(this, "LblSayilar", {});
    LblSayilar->setWordWrap(true);
    LblDurum = Controls::place<QLabel>(this, "LblDurum", {});
    LblDurum->setWordWrap(true);
    CmdKapat = Controls::button(this, "CmdKapat", QStringLiteral("Ka&pat"), {});

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Eşitleme klasörü:"), this), 0, 0);
    layout->addWidget(LblKlasor, 0, 1, 1, 2);
    layout->addWidget(CmdKlasor, 0, 3);
    layout->addWidget(CmdSimdi, 1, 2);
    layout->addWidget(CmdEsitlemeyiKapat, 1, 3);
    layout->addWidget(nameLabel, 2, 0);
    layout->addWidget(TxtAd, 2, 1, 1, 3);
    layout->addWidget(peersLabel, 3, 0, 1, 4);
    layout->addWidget(LstBilgisayarlar, 4, 0, 1, 4);
    layout->addWidget(LblSayilar, 5, 0, 1, 4);
    layout->addWidget(LblDurum, 6, 0, 1, 3);
    layout->addWidget(CmdKapat, 6, 3);
}

void Esitleme::Form_Load() {
    showSettings();
    showPasses();
}

void Esitleme::showSettings() {
    const SyncSettings& settings = sync_.settings();
    LblKlasor->setText(settings.isOn() ? QDir::toNativeSeparators(settings.folder) : QStringLiteral("Eşitleme kapalı"));
    CmdSimdi->setEnabled(settings.isOn());
    CmdEsitlemeyiKapat->setEnabled(settings.isOn());
    if (!TxtAd->hasFocus())
        TxtAd->setText(settings.name);
}

void Esitleme::showPasses() {
    const DiarySync::Totals& totals = sync_.totals();
    const QStringList setAside(totals.setAside.cbegin(), totals.setAside.cend());
    QStringList sentences{
        QStringLiteral("Bu oturumda %1 kayıt gönderildi, %2 kayıt geldi.").arg(totals.sent).arg(totals.received)};
    if (!setAside.isEmpty())
        sentences << SyncTelling::setAsideCounts(setAside);
    if (holdsOutcome_ && !lastPass_.isEmpty())
        sentences << QStringLiteral("Son eşitleme: ") + lastPass_;
    LblSayilar->setText(sentences.join(u' '));
    LblSayilar->setToolTip(SyncTelling::setAsideNames(setAside));
    LblSayilar->setAccessibleDescription(LblSayilar->toolTip());
    LstBilgisayarlar->clear();
    const QDateTime now = services_.clock.now();
    std::vector<SyncPeer> peers = sync_.peers();
    // One heard from while the clock was set ahead would stay first for years: it goes after those heard since.
    std::stable_partition(peers.begin(), peers.end(),
                          [&](const SyncPeer& peer) { return !ClockJumps::isAhead(peer.heard, now); });
    for (const SyncPeer& peer : peers)
        LstBilgisayarlar->addItem(shownPeer(peer, now));
}

void Esitleme::passEnded() {
    if (!sync_.lastFailure().isEmpty())
        lastPass_ = QStringLiteral("Eşitleme yapılamadı: ") + sync_.lastFailure();
    else if (sync_.lastFolderMissing())
        lastPass_ = QStringLiteral("Eşitleme klasörü bulunamadı (takılı değil mi?); hiçbir şey silinmedi.");
    else
        lastPass_ = QStringLiteral("Eşitlendi.");
    if (!holdsOutcome_)
        LblDurum->setText(lastPass_);
    showPasses();
}

void Esitleme::tell(const QString& outcome) {
    LblDurum->setText(outcome);
    holdsOutcome_ = true;
}

void Esitleme::tellUnderway() {
    LblDurum->setText(QStringLiteral("Eşitleniyor…"));
    holdsOutcome_ = false;
}

void Esitleme::change(const std::function<void()>& change) {
    holdsOutcome_ = false;
    try {
        change();
    } catch (const Failure& failure) {
        tell(QStringLiteral("Ayar kaydedilemedi: ") + failure.description());
    }
    showSettings();
}

void Esitleme::CmdKlasor_Click() {
    const QString current = sync_.settings().folder;
    const std::optional<QString> folder = services_.files.askFolder(
        this, {QStringLiteral("Eşitleme klasörü"), current.isEmpty() ? QDir::homePath() : current, {}, {}});
    if (!folder)
        return;
    change([this, &folder] {
        switch (sync_.chooseFolder(this, *folder)) {
        case DiarySync::FolderChoice::Taken:
            tellUnderway();
            break;
        case DiarySync::FolderChoice::Cancelled:
            tell(QStringLiteral("Klasör seçilmedi; hiçbir şey değişmedi."));
            break;
        case DiarySync::FolderChoice::WrongPassword:
            tell(QStringLiteral("Şifre yanlış: klasör seçilmedi, hiçbir şey değişmedi."));
            break;
        case DiarySync::FolderChoice::Refused:
            tell(sync_.refusal());
            break;
        case DiarySync::FolderChoice::NoAnswer:
            tell(QStringLiteral("Klasör yanıt vermedi: klasör seçilmedi, hiçbir şey değişmedi."));
            break;
        }
    });
}

void Esitleme::CmdSimdi_Click() {
    if (sync_.syncNow())
        tellUnderway();
    else
        tell(QStringLiteral("Şu anda eşitlenemiyor: eşitleme kapalı ya da başka bir iş sürüyor."));
}

void Esitleme::CmdEsitlemeyiKapat_Click() {
    change([this] {
        sync_.closeSync();
        tell(QStringLiteral("Eşitleme kapatıldı; hiçbir dosya silinmedi."));
    });
}

void Esitleme::TxtAd_Change() {
    change([this] { sync_.rename(TxtAd->text()); });
}
