// SPDX-License-Identifier: GPL-3.0-or-later
#include "IceAktar.h"

#include "Controls.h"
#include "Failure.h"
#include "WaitingWork.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("İçe Aktar");
} // namespace

IceAktar::IceAktar(Services& services, Session& session, const QWidget* owner)
    : Screen(services)
    , session_(session) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    setMinimumWidth(460);

    Label1 = Controls::label(this, "Label1",
                             QStringLiteral("Türvük'ün dışa aktardığı bir metin dosyası, ya da tek bir kayıt olarak "
                                            "eklenecek UTF-8 düz metin dosyası seçin."),
                             {});
    Label1->setWordWrap(true);
    LblDosya = Controls::label(this, "LblDosya", QString(), {});
    LblDosya->setWordWrap(true);
    LblOnizleme = Controls::label(this, "LblOnizleme", QString(), {});
    LblOnizleme->setWordWrap(true);
    Command1 = Controls::button(this, "Command1", QStringLiteral("&Dosya seç..."), {});
    Command2 = Controls::button(this, "Command2", QStringLiteral("İçe &aktar"), {});
    Command3 = Controls::button(this, "Command3", QStringLiteral("&Kapat"), {});
    Command1->setDefault(true);
    setCancelButton(Command3);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 3);
    layout->addWidget(LblDosya, 1, 0, 1, 3);
    layout->addWidget(LblOnizleme, 2, 0, 1, 3);
    layout->addWidget(Command1, 3, 0);
    layout->addWidget(Command2, 3, 1);
    layout->addWidget(Command3, 3, 2);

    connect(Command1, &QPushButton::clicked, this, &IceAktar::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &IceAktar::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &IceAktar::Command3_Click);
    clearPreview();

    adjustSize();
    Controls::centreOver(this, owner);
}

void IceAktar::Command1_Click() {
    const LockHold hold(session_);
    const DiaryKeyPtr key = session_.key();
    if (!key)
        return;
    const std::optional<QString> path =
        services_.files.askFileToRead(this, {QStringLiteral("İçe aktarılacak dosya"), QDir::homePath(),
                                             QStringLiteral("Metin dosyaları (*.txt);;Bütün dosyalar (*)"), QString()});
    // The window manager may give the keyboard to another window once the dialog is gone.
    activateWindow();
    if (!path)
        return;
    clearPreview();
    LblDosya->setText(QDir::toNativeSeparators(*path));
    const DiaryDatabase database = DiaryDatabase::inFolder(programFolder());
    std::optional<ImportedEntries> read;
    qint64 stored = 0;
    // A plain text file with no likely file time is dated now.
    const QDateTime now = services_.clock.now();
    try {
        const bool done = runWithProgress(this, QStringLiteral("Dosya okunuyor..."), [&](WorkProgress& progress) {
            read = DiaryImport::read(*path, now);
            if (progress.cancelled())
                return false;
            const std::vector<bool> found = database.findStoredEntries(*key, read->entries());
            stored = std::count(found.begin(), found.end(), true);
            return true;
        });
        if (!done) {
            LblOnizleme->setText(QStringLiteral("Dosyanın okunması iptal edildi."));
            return;
        }
    } catch (const RefusedFile& refused) {
        LblOnizleme->setText(QStringLiteral("Bu dosya içe aktarılamaz (%1. satır).").arg(refused.line()));
        showMessage({QStringLiteral("Bu dosya içe aktarılamaz.\n%1. satır: %2\nGünlüğe hiçbir şey eklenmedi.")
                         .arg(refused.line())
                         .arg(refused.reason()),
                     kTitle, MessageButtons::Ok, MessageIcon::Critical});
        return;
    } catch (const Failure& failure) {
        showFailure(QStringLiteral("Dosya okunamadı"), failure.description(), failure.number());
        return;
    }
    previewed_ = std::move(read);
    showPreview(stored);
}

void IceAktar::Command2_Click() {
    const LockHold hold(session_);
    const DiaryKeyPtr key = session_.key();
    if (!key || !previewed_)
        return;
    const DiaryDatabase database = DiaryDatabase::inFolder(programFolder());
    std::optional<AddedEntries> added;
    try {
        runWithProgress(this, QStringLiteral("Kayıtlar günlüğe ekleniyor..."), [&](WorkProgress& progress) {
            added = database.addEntries(*key, previewed_->entries(), [&progress](qint64 done, qint64 total) {
                progress.report(done, total);
                return !progress.cancelled();
            });
            return added.has_value();
        });
    } catch (const Failure& failure) {
        showFailure(QStringLiteral("Kayıtlar eklenemedi"), failure.description(), failure.number());
        return;
    }
    if (!added) {
        LblOnizleme->setText(QStringLiteral("İçe aktarma iptal edildi; günlüğe hiçbir şey eklenmedi."));
        return;
    }
    clearPreview();
    session_.announceEntriesChanged();
    QString outcome = QStringLiteral("%1 kayıt günlüğe eklendi.").arg(added->added);
    if (added->skipped > 0)
        outcome += QStringLiteral("\n%1 kayıt günlükte zaten olduğu için atlandı.").arg(added->skipped);
    LblOnizleme->setText(outcome);
    showMessage({outcome, kTitle, MessageButtons::Ok, MessageIcon::Information});
}

void IceAktar::Command3_Click() {
    unload();
}

void IceAktar::closeEvent(QCloseEvent* event) {
    previewed_.reset();
    Screen::closeEvent(event);
}

void IceAktar::clearPreview() {
    previewed_.reset();
    LblDosya->clear();
    LblOnizleme->clear();
    Command2->setEnabled(false);
}

void IceAktar::showPreview(qint64 stored) {
    const std::vector<NewEntry>& entries = previewed_->entries();
    const qint64 adding = qint64(entries.size()) - stored;
    QString preview;
    if (previewed_->kind() == ImportedEntries::Kind::PlainText) {
        const NewEntry& entry = entries.front();
        preview = stored > 0 ? QStringLiteral("Düz metin dosyası. Bu yazı %1 - %2 tarihiyle günlükte zaten var; "
                                              "eklenecek bir şey yok.")
                                   .arg(entry.date, entry.time)
                             : QStringLiteral("Düz metin dosyası: tek bir kayıt olarak, dosyanın son değiştiği "
                                              "%1 - %2 tarihiyle eklenecek.")
                                   .arg(entry.date, entry.time);
    } else {
        preview = QStringLiteral("Türvük dışa aktarımı, %1 kayıt: %2 kayıt eklenecek").arg(entries.size()).arg(adding);
        preview +=
            stored > 0 ? QStringLiteral(", günlükte zaten olan %1 kayıt atlanacak.").arg(stored) : QStringLiteral(".");
    }
    LblOnizleme->setText(preview);
    Command2->setEnabled(adding > 0);
    if (adding > 0)
        Command2->setFocus();
}

void IceAktar::showFailure(const QString& what, const QString& description, int number) {
    LblOnizleme->setText(what + QStringLiteral("; günlüğe hiçbir şey eklenmedi."));
    showMessage({what + QStringLiteral(": ") + description + QStringLiteral("\nHata Numarası : ") +
                     QString::number(number) + QStringLiteral("\nGünlüğe hiçbir şey eklenmedi."),
                 kTitle, MessageButtons::Ok, MessageIcon::Critical});
}
