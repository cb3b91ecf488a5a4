// SPDX-License-Identifier: GPL-3.0-or-later
// A file that appears whole or not at all: an export is written where no one sees it and put in place at the end.
#pragma once

#include "FileDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The content goes into a file without a name in the target's folder (Linux's O_TMPFILE), so a crash or a kill at
// any moment leaves no partial file behind; a file system without such files gets a named temporary file beside the
// target instead, which is removed when the export ends without a commit and by the next export to that target.
// The commit flushes the file to disk and renames it over the target, so an older file there stays as it was until
// the new one is complete. The file is readable and writable by its owner only (0600): it holds the diary in the
// clear. SafeFileReplace copies a file that exists already; this one is written piece by piece, as an export goes.
class ExportFile final {
public:
    // Refuses a target that is a folder or a write-protected file; the folder must exist.
    explicit ExportFile(QString target);
    // Without a commit the new content goes; the target stays as it was.
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    const QString& target() const { return target_; }

    void write(QByteArrayView bytes);
    // Flushes the content to disk, renames it over the target and flushes the folder.
    void commit();

private:
    void flushBuffer();
    void writeAll(const char* data, qsizetype size);
    // A name beside the target for the content on its way into place.
    QString temporaryName() const;

    QString target_;
    QString folder_;
    // The named temporary file, when the file system has no unnamed ones; empty otherwise.
    QString named_;
    FileDescriptor file_;
    QByteArray buffer_;
    bool committed_ = false;
};
