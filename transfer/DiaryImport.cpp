// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryImport.h"

#include "DiaryText.h"
#include "Failure.h"
#include "FileDescriptor.h"
#include "Vault.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>

namespace {
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The whole file; its bytes are wiped by the caller.
QByteArray readWhole(const QString& path) {
    // A folder, a device or a pipe is no file to bring in; a pipe would not even open without a writer.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw systemFailure(info.isDir() ? EISDIR : EINVAL, QStringLiteral("Bu bir dosya değil"), path);
    const FileDescriptor descriptor = FileDescriptor::openForReading(path);
    QFile file;
    if (!file.open(descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw systemFailure(EIO, QStringLiteral("Dosya okunamadı"), path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw systemFailure(EIO, QStringLiteral("Dosya okunamadı"), path);
    return bytes;
}

qint64 lineOf(QByteArrayView text, qsizetype at) {
    return 1 + std::count(text.begin(), text.begin() + at, '\n');
}

std::vector<NewEntry> readPlainText(const QString& path, QByteArrayView bytes) {
    if (bytes.isEmpty())
        throw RefusedFile(1, QStringLiteral("Dosya boş; eklenecek bir yazı yok."));
    if (const qint64 line = ExportFormat::firstLineNotUtf8(bytes))
        throw RefusedFile(line, QStringLiteral("UTF-8 olmayan bir bayt var; dosya UTF-8 düz metin değil. Metni UTF-8 "
                                               "olarak kaydedip yeniden deneyin."));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        throw RefusedFile(lineOf(bytes, nul), QStringLiteral("NUL karakteri var; bu bir metin dosyası değil."));
    const QDateTime changed = QFileInfo(path).lastModified();
    return {NewEntry{DiaryText::date(changed), DiaryText::time(changed), bytes.toByteArray()}};
}
} // namespace

ImportedEntries::ImportedEntries(Kind kind, std::vector<NewEntry> entries)
    : kind_(kind)
    , entries_(std::move(entries)) {}

ImportedEntries::~ImportedEntries() {
    for (NewEntry& entry : entries_)
        Vault::wipe(entry.text.data(), std::size_t(entry.text.size()));
}

ImportedEntries DiaryImport::read(const QString& path) {
    QByteArray bytes = readWhole(path);
    // The file's text must not linger in memory once read, whatever happens.
    const auto wipe = qScopeGuard([&bytes] { Vault::wipe(bytes.data(), std::size_t(bytes.size())); });
    // Editors on some systems put a byte order mark before UTF-8 text; it is no part of the text. The line numbers
    // stay as they were, as it stands on line 1.
    QByteArrayView text = bytes;
    if (text.startsWith(QByteArrayView(kByteOrderMark)))
        text = text.sliced(3);
    if (ExportFormat::looksLikeExport(text))
        return ImportedEntries(ImportedEntries::Kind::Export, ExportFormat::read(text));
    return ImportedEntries(ImportedEntries::Kind::PlainText, readPlainText(path, text));
}
