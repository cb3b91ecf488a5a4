// SPDX-License-Identifier: GPL-3.0-or-later
// What the libFuzzer targets share: a folder of their own (in memory where the system has /dev/shm, so that the
// diary's writes cost little), an empty diary in it, and a check that stops the run when a promise is broken.
#pragma once

#include "DiaryDatabase.h"
#include "ProgramFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

class FuzzFolder final {
public:
    FuzzFolder()
        : dir_(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/turvuk-fuzz-XXXXXX")
                                                         : QDir::tempPath() + QStringLiteral("/turvuk-fuzz-XXXXXX")) {}

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The folder's diary: an empty SQLite file, to which the program adds the tables it writes to.
    DiaryDatabase emptyDiary() const {
        const ProgramFolder folder(dir_.path());
        QFile file(folder.diaryFile());
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            std::abort();
        return DiaryDatabase(folder.diaryFile());
    }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }

private:
    QTemporaryDir dir_;
};

// Stops the run with `what` when `holds` is false: libFuzzer keeps the input that broke the promise.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
