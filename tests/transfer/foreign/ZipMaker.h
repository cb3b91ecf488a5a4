// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives built in memory for the readers' tests, and the header fields a hostile archive lies in.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct ZipPart {
    QString name;
    QByteArray content;
    // Sealed with AES-256 under a password when set.
    bool encrypted = false;
};

namespace ZipMaker {
// A deflated archive of `parts`, in their order.
QByteArray make(const std::vector<ZipPart>& parts);
// An archive of `count` empty members named "0", "1"..., written field by field: libzip takes seconds for each ten
// thousand members under the address sanitizer.
QByteArray manyEmptyMembers(qint64 count);
// Writes `size` as the unpacked size of every member, in its local and its central header, as an archive built to
// pass a size check would.
void declareUnpackedSize(QByteArray& archive, quint32 size);
} // namespace ZipMaker
