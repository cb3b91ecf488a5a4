// SPDX-License-Identifier: GPL-3.0-or-later
#include "IceAktar.h"

#include "Controls.h"
#include "DiaryText.h"
#include "Failure.h"
#include "WaitingWork.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("İçe Aktar");

// What the reading of a chosen file or folder found, on the work's thread.
struct ChosenEntries {
    std::optional<ImportedEntries> own;
    std::optional<ForeignEntries> foreign;
    // Whether the file was taken as the diary's own export or plain text, whose refusals read as they always did.
    bool ownKinds = false;
    qint64 stored = 0;

    const std::vector<NewEntry>& entries() const { return foreign ? foreign->entries() : own->entries(); }
    bool findStored(const DiaryDatabase& database, const DiaryKey& key, const WorkProgress& progress) {
        if (progress.cancelled())
            return false;
        const std::vector<bool> found = database.findStoredEntries(key, entries());
        stored = std::count(found.begin(), found.end(), true);
        return true;
    }
};

// Reads another program's export, else the diary's own kinds of file; false when the user stopped it.
bool readInto(ChosenEntries& read, const QString& path, bool file, const QDateTime& now, WorkProgress& progress) {
    const ForeignImport::ReadProgress reading = [&progress](qint64 entries) {
        progress.report(entries, 0);
        return !progress.cancelled();
    };
    try {
        read.foreign = file ? ForeignImport::readFile(path, reading) : ForeignImport::readFolder(path, reading);
    } catch (const ReadingStopped&) {
        return false;
    }
    if (!read.foreign) {
        read.ownKinds = true;
        read.own = DiaryImport::read(path, now);
    }
    return true;
}
} // namespace

IceAktar::IceAktar(Services& services, Session& session, const QWidget* owner)
    : Screen(services)
    , session_(session) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    setMinimumWidth(460);

    Label1 =
        Controls::label(this, "Label1",
                        QStringLiteral("Türvük'ün dışa aktardığı bir metin dosyası, tek bir kayıt olarak eklenecek "
                                       "UTF-8 düz metin dosyası, ya da başka bir günlük programının dışa "
                                       "aktarımı seçin: jrnl, Day One, Mini Diary ve Journey'nin dosyaları, "
                                       "Diaro'nun yedeği, RedNotebook'un günlük klasörü ya da yedeği, bir gün "
                                       "dosyaları klasörü."),
                        {});
    Label1->setWordWrap(true);
    LblDosya = Controls::label(this, "LblDosya", QString(), {});
    LblDosya->setWordWrap(true);
    LblOnizleme = Controls::label(this, "LblOnizleme", QString(), {});
    LblOnizleme->setWordWrap(true);
    Command1 = Controls::button(this, "Command1", QStringLiteral("&Dosya seç..."), {});
    Command4 = Controls::button(this, "Command4", QStringLiteral("K&lasör seç..."), {});
    Command2 = Controls::button(this, "Command2", QStringLiteral("İçe &aktar"), {});
    Command3 = Controls::button(this, "Command3", QStringLiteral("&Kapat"), {});
    Command1->setDefault(true);
    setCancelButton(Command3);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 4);
    layout->addWidget(LblDosya, 1, 0, 1, 4);
    layout->addWidget(LblOnizleme, 2, 0, 1, 4);
    layout->addWidget(Command1, 3, 0);
    layout->addWidget(Command4, 3, 1);
    layout->addWidget(Command2, 3, 2);
    layout->addWidget(Command3, 3, 3);

    connect(Command1, &QPushButton::clicked, this, &IceAktar::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &IceAktar::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &IceAktar::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &IceAktar::Command4_Click);
    clearPreview();

    adjustSize();
    Controls::centreOver(this, owner);
}

void IceAktar::Command1_Click() {
    const LockHold hold(session_);
    if (!session_.key())
        return;
    const std::optional<QString> path = services_.files.askFileToRead(
        this, {QStringLiteral("İçe aktarılacak dosya"), QDir::homePath(),
               QStringLiteral("Günlük dosyaları (*.txt *.json *.zip);;Bütün dosyalar (*)"), QString()});
    // The window manager may give the keyboard to another window once the dialog is gone.
    activateWindow();
    if (path)
        readChosen(*path, Chosen::File);
}

void IceAktar::Command4_Click() {
    const LockHold hold(session_);
    if (!session_.key())
        return;
    const std::optional<QString> path =
        services_.files.askFolder(this, {QStringLiteral("İçe aktarılacak günlük klasörü"), QDir::homePath(), {}, {}});
    activateWindow();
    if (path)
        readChosen(*path, Chosen::Folder);
}

void IceAktar::readChosen(const QString& path, Chosen chosen) {
    const DiaryKeyPtr key = session_.key();
    if (!key)
        return;
    clearPreview();
    LblDosya->setText(QDir::toNativeSeparators(path));
    fitHeight();
    const DiaryDatabase database = DiaryDatabase::inFolder(programFolder());
    ChosenEntries read;
    // A plain text file with no likely file time is dated now.
    const QDateTime now = services_.clock.now();
    try {
        const bool file = chosen == Chosen::File;
        const bool done = runWithProgress(
            this, file ? QStringLiteral("Dosya okunuyor...") : QStringLiteral("Klasör okunuyor..."),
            [&](WorkProgress& progress) {
                return readInto(read, path, file, now, progress) && read.findStored(database, *key, progress);
            });
        if (!done) {
            setPreview(file ? QStringLiteral("Dosyanın okunması iptal edildi.")
                            : QStringLiteral("Klasörün okunması iptal edildi."));
            return;
        }
    } catch (const RefusedFile& refused) {
        if (read.ownKinds)
            showOwnRefusal(refused);
        else
            showRefusal(refused, path, chosen);
        return;
    } catch (const Failure& failure) {
        showFailure(chosen == Chosen::File ? QStringLiteral("Dosya okunamadı") : QStringLiteral("Klasör okunamadı"),
                    failure.description(), failure.number());
        return;
    }
    previewed_ = std::move(read.own);
    foreign_ = std::move(read.foreign);
    if (foreign_)
        showForeignPreview(read.stored);
    else
        showPreview(read.stored);
}

void IceAktar::showOwnRefusal(const RefusedFile& refused) {
    setPreview(QStringLiteral("Bu dosya içe aktarılamaz (%1. satır).").arg(refused.line()));
    showMessage({QStringLiteral("Bu dosya içe aktarılamaz.\n%1. satır: %2\nGünlüğe hiçbir şey eklenmedi.")
                     .arg(refused.line())
                     .arg(refused.reason()),
                 kTitle, MessageButtons::Ok, MessageIcon::Critical});
}

void IceAktar::Command2_Click() {
    const LockHold hold(session_);
    const DiaryKeyPtr key = session_.key();
    const std::vector<NewEntry>* entries = previewedEntries();
    if (!key || !entries)
        return;
    const DiaryDatabase database = DiaryDatabase::inFolder(programFolder());
    std::optional<AddedEntries> added;
    try {
        runWithProgress(this, QStringLiteral("Kayıtlar günlüğe ekleniyor..."), [&](WorkProgress& progress) {
            added = database.addEntries(*key, *entries, [&progress](qint64 done, qint64 total) {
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
        setPreview(QStringLiteral("İçe aktarma iptal edildi; günlüğe hiçbir şey eklenmedi."));
        return;
    }
    clearPreview();
    session_.announceEntriesChanged();
    QString outcome = QStringLiteral("%1 kayıt günlüğe eklendi.").arg(added->added);
    if (added->skipped > 0)
        outcome += QStringLiteral("\n%1 kayıt günlükte zaten olduğu için atlandı.").arg(added->skipped);
    setPreview(outcome);
    showMessage({outcome, kTitle, MessageButtons::Ok, MessageIcon::Information});
}

void IceAktar::Command3_Click() {
    unload();
}

void IceAktar::closeEvent(QCloseEvent* event) {
    previewed_.reset();
    foreign_.reset();
    Screen::closeEvent(event);
}

const std::vector<NewEntry>* IceAktar::previewedEntries() const {
    if (foreign_)
        return &foreign_->entries();
    return previewed_ ? &previewed_->entries() : nullptr;
}

void IceAktar::clearPreview() {
    previewed_.reset();
    foreign_.reset();
    LblDosya->clear();
    LblOnizleme->clear();
    Command2->setEnabled(false);
}

void IceAktar::setPreview(const QString& text) {
    LblOnizleme->setText(text);
    fitHeight();
}

// A window whose least width is set is not grown by its layout for wrapped lines, so it is made as tall as they need.
void IceAktar::fitHeight() {
    layout()->activate();
    const int needed = heightForWidth(width());
    if (needed > height())
        resize(width(), needed);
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
    setPreview(preview);
    Command2->setEnabled(adding > 0);
    if (adding > 0)
        Command2->setFocus();
}

void IceAktar::showForeignPreview(qint64 stored) {
    const std::vector<NewEntry>& entries = foreign_->entries();
    const qint64 adding = qint64(entries.size()) - stored;
    QString preview = foreign_->summary.source + QStringLiteral(": ");
    if (entries.empty()) {
        preview += QStringLiteral("hiç kayıt yok.");
    } else {
        preview += QStringLiteral("%1 kayıt, %2 ile %3 arası.\n%4 kayıt eklenecek")
                       .arg(entries.size())
                       .arg(foreign_->first().toString(DiaryText::kDateFormat),
                            foreign_->last().toString(DiaryText::kDateFormat))
                       .arg(adding);
        preview +=
            stored > 0 ? QStringLiteral(", günlükte zaten olan %1 kayıt atlanacak.").arg(stored) : QStringLiteral(".");
    }
    QStringList leftOut;
    for (const LeftOut& item : foreign_->summary.leftOut)
        leftOut << QStringLiteral("%1 %2").arg(item.count).arg(item.what);
    if (!leftOut.isEmpty())
        preview += QStringLiteral("\nGünlüğe alınamayacak olanlar: %1.").arg(leftOut.join(QStringLiteral(", ")));
    setPreview(preview);
    Command2->setEnabled(adding > 0);
    if (adding > 0)
        Command2->setFocus();
}

void IceAktar::showRefusal(const RefusedFile& refused, const QString& path, Chosen chosen) {
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    const QString where = refused.line() > 0 ? QStringLiteral("%1. satır: %2").arg(refused.line()).arg(refused.reason())
                                             : refused.reason();
    const QString what = chosen == Chosen::File ? QStringLiteral("Bu dosya") : QStringLiteral("Bu klasör");
    setPreview(refused.line() > 0 ? QStringLiteral("%1 içe aktarılamaz (%2. satır).").arg(what).arg(refused.line())
                                  : QStringLiteral("%1 içe aktarılamaz.").arg(what));
    showMessage({QStringLiteral("%1 içe aktarılamaz: %2\n%3\nGünlüğe hiçbir şey eklenmedi.").arg(what, name, where),
                 kTitle, MessageButtons::Ok, MessageIcon::Critical});
}

void IceAktar::showFailure(const QString& what, const QString& description, int number) {
    setPreview(what + QStringLiteral("; günlüğe hiçbir şey eklenmedi."));
    showMessage({what + QStringLiteral(": ") + description + QStringLiteral("\nHata Numarası : ") +
                     QString::number(number) + QStringLiteral("\nGünlüğe hiçbir şey eklenmedi."),
                 kTitle, MessageButtons::Ok, MessageIcon::Critical});
}
