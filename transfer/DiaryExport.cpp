// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryExport.h"

#include "DiaryDates.h"
#include "DiaryText.h"
#include "EntryPages.h"
#include "ExportFile.h"
#include "ExportFormat.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QIODevice>
#include <QPdfWriter>
#include <QScopeGuard>

namespace {
// How many entries are looked at between two progress reports.
constexpr qint64 kProgressEvery = 256;

// The PDF writer's output, handed on to the export file. Qt's writer does not expect a device to throw, so the
// first failure is kept and thrown once the writer is done.
class ExportFileDevice final : public QIODevice {
public:
    explicit ExportFileDevice(ExportFile& file)
        : file_(file) {}

    void throwFailure() const {
        if (failure_)
            throw *failure_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (failure_)
            return -1;
        try {
            file_.write(QByteArrayView(data, qsizetype(size)));
        } catch (const Failure& failure) {
            failure_ = failure;
            return -1;
        }
        return size;
    }

private:
    ExportFile& file_;
    std::optional<Failure> failure_;
};

// Walks the entries of the request, oldest first, and hands on the text of each one that falls in its range and
// opens; counts the others. Returns false when `progress` stopped it.
class EntryWalk final {
public:
    EntryWalk(const DiaryDatabase& database, const DiaryKey& key, const ExportRequest& request,
              const StoreProgress& progress)
        : database_(database)
        , key_(key)
        , request_(request)
        , progress_(progress) {}
    ~EntryWalk() { Vault::wipe(plain_.data(), std::size_t(plain_.size())); }

    // `write` gets each entry with its text's UTF-8 bytes.
    bool run(const std::function<void(const Entry&, const QByteArray&)>& write) {
        const qint64 total = progress_ ? database_.countEntries() : 0;
        qint64 looked = 0;
        bool stopped = false;
        database_.walkEntriesOldestFirst([&](const Entry& entry) {
            if (progress_ && ++looked % kProgressEvery == 0 && !progress_(looked, total)) {
                stopped = true;
                return false;
            }
            if (!selected(entry))
                return true;
            try {
                Vault::cozUtf8(key_, entry.sealedText, entry.place(), plain_);
            } catch (const Failure& failure) {
                if (failure.number() != Vault::kDamagedText)
                    throw;
                ++tally.unopened;
                return true;
            }
            write(entry, plain_);
            ++tally.written;
            return true;
        });
        // The last chance to stop before the file is put in place.
        return !stopped && (!progress_ || progress_(total, total));
    }

    ExportTally tally;

private:
    bool selected(const Entry& entry) {
        if (!request_.range)
            return true;
        const std::optional<QDate> date = DiaryDates::date(entry.date);
        if (!date) {
            ++tally.undated;
            return false;
        }
        return *date >= request_.range->first && *date <= request_.range->last;
    }

    const DiaryDatabase& database_;
    const DiaryKey& key_;
    const ExportRequest& request_;
    const StoreProgress& progress_;
    QByteArray plain_;
};

std::optional<ExportTally> writeText(EntryWalk& walk, ExportFile& file) {
    file.write(ExportFormat::opening());
    const bool done = walk.run([&](const Entry& entry, const QByteArray& text) {
        file.write(
            ExportFormat::entryHead(walk.tally.written + 1, entry.date.toUtf8(), entry.time.toUtf8(), text.size()));
        file.write(text);
        file.write(ExportFormat::kEntryTail);
    });
    if (!done)
        return std::nullopt;
    file.write(ExportFormat::closing(walk.tally.written));
    return walk.tally;
}

std::optional<ExportTally> writePdf(EntryWalk& walk, ExportFile& file, const QDateTime& moment) {
    ExportFileDevice device(file);
    device.open(QIODevice::WriteOnly);
    QPdfWriter writer(&device);
    writer.setTitle(QStringLiteral("Türvük günlüğü"));
    writer.setCreator(QStringLiteral("Korvanis Türvük"));
    EntryPages pages(writer);
    const bool done = walk.run([&](const Entry& entry, const QByteArray& text) {
        pages.add(moment, DiaryText::shownEntry(entry.date, entry.time, QString::fromUtf8(text)));
        // A full disk stops the export at once rather than after the last page.
        device.throwFailure();
    });
    pages.finish();
    device.throwFailure();
    if (!done)
        return std::nullopt;
    return walk.tally;
}
} // namespace

void DiaryExport::checkTarget(const QString& programFolder, const QString& target) {
    if (ProgramFolder(programFolder).holds(target))
        throw Failure(FailureNumber::kProgramFile,
                      QStringLiteral("%1 günlüğün kendi dosyalarından biri; dışa aktarılan yazılar onun "
                                     "yerine yazılamaz. Başka bir dosya adı seçin.")
                          .arg(QDir::toNativeSeparators(target)));
}

std::optional<ExportTally> DiaryExport::run(const DiaryDatabase& database, const DiaryKey& key,
                                            const ExportRequest& request, const StoreProgress& progress) {
    ExportFile file(request.target);
    EntryWalk walk(database, key, request, progress);
    const std::optional<ExportTally> tally =
        request.kind == ExportRequest::Kind::Pdf ? writePdf(walk, file, request.moment) : writeText(walk, file);
    // An export of nothing leaves an older file alone.
    if (tally && tally->written > 0)
        file.commit();
    return tally;
}
