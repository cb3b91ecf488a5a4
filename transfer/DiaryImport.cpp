// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryImport.h"

#include "DiaryText.h"
#include "EntryShapes.h"
#include "Failure.h"

#include <QFileInfo>

#include <algorithm>

namespace {
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

qint64 lineOf(QByteArrayView text, qsizetype at) {
    return 1 + std::count(text.begin(), text.begin() + at, '\n');
}

std::vector<NewEntry> readPlainText(const QString& path, QByteArrayView bytes, const QDateTime& now) {
    if (bytes.isEmpty())
        throw RefusedFile(1, QStringLiteral("Dosya boş; eklenecek bir yazı yok."));
    if (const qint64 line = ExportFormat::firstLineNotUtf8(bytes))
        throw RefusedFile(line, QStringLiteral("UTF-8 olmayan bir bayt var; dosya UTF-8 düz metin değil. Metni UTF-8 "
                                               "olarak kaydedip yeniden deneyin."));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        throw RefusedFile(lineOf(bytes, nul), QStringLiteral("NUL karakteri var; bu bir metin dosyası değil."));
    const QDateTime moment = DiaryImport::plainTextMoment(QFileInfo(path).lastModified(), now);
    const QString date = DiaryText::date(moment);
    const QString time = DiaryText::time(moment);
    // As a save checks them: an entry of another shape could not be shown, saved or synced as the others are.
    if (!EntryShapes::isDateShape(date) || !EntryShapes::isTimeShape(time))
        throw RefusedFile(
            1, QStringLiteral("Dosyanın tarihi (%1 - %2) günlüğün tarih ve saat biçimine uymuyor.").arg(date, time));
    return {NewEntry{date, time, QByteArray::fromRawData(bytes.data(), bytes.size())}};
}
} // namespace

ImportedEntries::ImportedEntries(Kind kind, FileBytes file, std::vector<NewEntry> entries)
    : kind_(kind)
    , file_(std::move(file))
    , entries_(std::move(entries)) {}

ImportedEntries::~ImportedEntries() {
    // The entries point into the file's bytes; they go first.
    entries_.clear();
}

QDateTime DiaryImport::plainTextMoment(const QDateTime& changed, const QDateTime& now) {
    constexpr int kFirstYear = 1900;
    constexpr int kLastYear = 2100;
    const int year = changed.date().year();
    return changed.isValid() && year >= kFirstYear && year <= kLastYear ? changed : now;
}

ImportedEntries DiaryImport::read(const QString& path, const QDateTime& now) {
    FileBytes bytes(path);
    // Editors on some systems put a byte order mark before UTF-8 text; it is no part of the text. The line numbers
    // stay as they were, as it stands on line 1.
    QByteArrayView text = bytes.view();
    if (text.startsWith(QByteArrayView(kByteOrderMark)))
        text = text.sliced(3);
    const ImportedEntries::Kind kind =
        ExportFormat::looksLikeExport(text) ? ImportedEntries::Kind::Export : ImportedEntries::Kind::PlainText;
    std::vector<NewEntry> entries =
        kind == ImportedEntries::Kind::Export ? ExportFormat::read(text) : readPlainText(path, text, now);
    return ImportedEntries(kind, std::move(bytes), std::move(entries));
}
