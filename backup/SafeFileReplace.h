// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a whole file so that a failure or a crash at any moment leaves either the old or the new file.
#pragma once

#include "FileDescriptor.h"

#include <QString>
#include <functional>

// The steps of one replacement, in the order they happen.
enum class CopyStep { TemporaryWritten, TemporarySynced, Verified, Renamed };
// Told of each step once it is done; tests use it to interrupt a replacement at a chosen step.
using CopyObserver = std::function<void(CopyStep)>;

// The new content goes into a temporary file beside the target, is synced to disk and checked, and only then
// renamed over the target. Until the rename the target is untouched; a replacement that ends before it removes
// its temporary file, so a failure leaves the target exactly as it was.
class SafeFileReplace final {
public:
    // Refuses a write-protected target. Removes temporary files that an interrupted replacement of the same
    // target left behind, then creates its own, readable and writable by its owner only (0600) whatever the target's
    // mode was: the diary and its backup are nobody else's to read.
    explicit SafeFileReplace(QString target, CopyObserver observer = {});
    ~SafeFileReplace();
    SafeFileReplace(const SafeFileReplace&) = delete;
    SafeFileReplace& operator=(const SafeFileReplace&) = delete;

    const QString& temporaryPath() const { return temporary_; }

    // Copies the whole of `source` into the temporary file and syncs it to disk.
    void writeFrom(const FileDescriptor& source, const QString& sourcePath);
    // Lets `write` fill the temporary file by its path (a database copy), then syncs it to disk.
    void writeWith(const std::function<void(const QString& temporaryPath)>& write);
    // Runs `check` on the written temporary file, then renames it over the target and syncs the folder.
    // A check that throws stops the replacement before the target is touched.
    void commit(const std::function<void(const QString& temporaryPath)>& check);

private:
    void sync();
    void writeAll(const char* data, qsizetype size);
    void report(CopyStep step) const;

    QString target_;
    QString folder_;
    QString temporary_;
    FileDescriptor file_;
    CopyObserver observer_;
    bool renamed_ = false;
};
