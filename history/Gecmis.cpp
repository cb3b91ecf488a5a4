// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gecmis.h"

#include "Controls.h"
#include "DiaryDatabase.h"
#include "DiaryText.h"
#include "EntryEditing.h"
#include "Failure.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using Controls::fromTwips;

namespace {
// A row shows this much of a version's first line.
constexpr int kFirstLineLength = 60;
} // namespace

Gecmis::Gecmis(Services& services, Session& session, const QWidget* owner)
    : Screen(services)
    , session_(session) {
    setObjectName(QStringLiteral("Gecmis"));
    setWindowTitle(QStringLiteral("Kaydın Geçmişi"));
    becomeFixedToolWindow();
    setFixedSize(Controls::pixels(9600), Controls::pixels(6960));
    Label1 = Controls::label(this, "Label1", QString(), fromTwips(240, 120, 9120, 255));
    List1 = Controls::place<QListWidget>(this, "List1", fromTwips(240, 420, 9120, 2160));
    List1->setAccessibleName(QStringLiteral("Önceki hâller"));
    YaziAlani = Controls::place<QPlainTextEdit>(this, "YaziAlani", fromTwips(240, 2700, 9120, 3360));
    YaziAlani->setReadOnly(true);
    YaziAlani->setAccessibleName(QStringLiteral("Seçilen hâl"));
    Command1 =
        Controls::button(this, "Command1", QStringLiteral("Bu hâlini &geri getir"), fromTwips(240, 6240, 2655, 495));
    Command1->setEnabled(false);
    Command2 = Controls::button(this, "Command2", QStringLiteral("&Kapat"), fromTwips(7965, 6240, 1395, 495));
    LblDurum = Controls::label(this, "LblDurum", QString(), fromTwips(3135, 6360, 4710, 255));
    Controls::showCutTextOnHover(LblDurum);

    connect(List1, &QListWidget::itemSelectionChanged, this, &Gecmis::List1_Click);
    connect(Command1, &QPushButton::clicked, this, &Gecmis::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Gecmis::unload);
    // An edit saved elsewhere (on the main screen, or received) adds a version to the list.
    connect(&session_, &Session::entriesChanged, this, [this](const QObject* by) {
        if (by != this && entry_ > 0)
            listVersions();
    });
    closeOnEscape();
    Controls::centreOver(this, owner);
}

void Gecmis::showHistoryOf(qint64 entry) {
    entry_ = entry;
    listVersions();
}

void Gecmis::listVersions() {
    List1->clear();
    YaziAlani->clear();
    Command1->setEnabled(false);
    Label1->setText(QStringLiteral("Kayıt %1: önceki hâlleri, en yenisi üstte").arg(entry_));
    try {
        versions_ = EntryHistory(DiaryDatabase::inFolder(programFolder()).path()).versions(*session_.key(), entry_);
    } catch (const Failure& failure) {
        versions_.clear();
        LblDurum->setText(QStringLiteral("Geçmiş okunamadı"));
        showMessage({QStringLiteral("Kaydın geçmişi okunamadı: ") + failure.description(), kApplicationTitle,
                     MessageButtons::Ok, MessageIcon::Critical});
        return;
    }
    for (const EntryVersion& version : versions_)
        List1->addItem(rowText(version));
    if (!versions_.empty())
        LblDurum->setText(QStringLiteral("%1 önceki hâl").arg(versions_.size()));
    else if (DiaryDatabase::inFolder(programFolder()).fetchEntries({entry_}).empty())
        // Deleted meanwhile, here or on another computer: its history went with it.
        LblDurum->setText(QStringLiteral("Bu kayıt artık günlükte yok"));
    else
        LblDurum->setText(QStringLiteral("Bu kayıt hiç düzenlenmedi"));
}

QString Gecmis::rowText(const EntryVersion& version) {
    if (version.damaged)
        return QStringLiteral("Bozuk bir hâl: açılamadı");
    QString firstLine = version.text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (firstLine.size() > kFirstLineLength)
        firstLine = firstLine.left(kFirstLineLength) + QStringLiteral("…");
    QString row = QStringLiteral("%1 · %2 · %3").arg(version.replacedAt, version.computer, firstLine);
    if (version.concurrent)
        row += QStringLiteral(" (aynı anda başka bir bilgisayarda yazıldı)");
    return row;
}

void Gecmis::List1_Click() {
    const int row = List1->currentRow();
    if (row < 0 || row >= int(versions_.size())) {
        YaziAlani->clear();
        Command1->setEnabled(false);
        return;
    }
    const EntryVersion& version = versions_[std::size_t(row)];
    // A damaged version stays in the list, so that it is not taken for lost, but has nothing to show or restore.
    YaziAlani->setPlainText(version.damaged
                                ? QStringLiteral("Bu hâlin metni bozuk, bu kayda ya da bu günlüğe ait değil.")
                                : DiaryText::shownEntry(version.date, version.time, version.text));
    Command1->setEnabled(!version.damaged);
}

void Gecmis::Command1_Click() {
    const int row = List1->currentRow();
    if (row < 0 || row >= int(versions_.size()) || versions_[std::size_t(row)].damaged)
        return;
    const LockHold hold(session_);
    if (showMessage({QStringLiteral("Kaydın şimdiki metni bu hâliyle değiştirilsin mi? Şimdiki metin geçmişte "
                                    "saklanır."),
                     QStringLiteral("Geri Getirme Onayı"), MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    const EntryVersion version = versions_[std::size_t(row)];
    try {
        const EntryEditing::Saved saved =
            EntryEditing::save(DiaryDatabase::inFolder(programFolder()), *session_.key(), entry_, version.date,
                               version.time, version.text, services_.clock.now());
        session_.announceEntriesChanged(this);
        if (saved == EntryEditing::Saved::AddedAsNew) {
            session_.tell(QStringLiteral("Kayıt %1 bu arada silinmişti; geri getirilen hâli yeni kayıt olarak "
                                         "eklendi.")
                              .arg(entry_));
            unload();
            return;
        }
        listVersions();
        LblDurum->setText(QStringLiteral("Eski hâli geri getirildi"));
    } catch (const Failure& failure) {
        showMessage({QStringLiteral("Geri getirilemedi: ") + failure.description(), kApplicationTitle,
                     MessageButtons::Ok, MessageIcon::Critical});
    }
}
