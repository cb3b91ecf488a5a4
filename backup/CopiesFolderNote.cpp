// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopiesFolderNote.h"

#include "Failure.h"
#include "ProgramFolder.h"
#include "SafeFileReplace.h"

#include <QFile>

#include <cerrno>

namespace {
// A folder's path is far shorter; a note longer than this is none of the program's.
constexpr qint64 kLongestNote = 4096;
} // namespace

namespace CopiesFolderNote {
std::optional<QString> read(const QString& programFolder) {
    QFile note(ProgramFolder(programFolder).copiesFolderNote());
    if (!note.open(QIODevice::ReadOnly) || note.size() > kLongestNote)
        return std::nullopt;
    const QString folder = QString::fromUtf8(note.read(kLongestNote)).trimmed();
    return folder.isEmpty() ? std::nullopt : std::optional(folder);
}

void write(const QString& programFolder, const QString& folder) {
    if (read(programFolder).value_or(QString()) == folder)
        return;
    SafeFileReplace replacement(ProgramFolder(programFolder).copiesFolderNote());
    replacement.writeWith([&](const QString& temporary) {
        QFile file(temporary);
        const QByteArray text = folder.toUtf8() + '\n';
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            throw systemFailure(EIO, QStringLiteral("Yedek klasörü notu yazılamadı"), temporary);
    });
    replacement.commit([](const QString&) {});
}
} // namespace CopiesFolderNote
