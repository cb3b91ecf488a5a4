// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZipMaker.h"

#include <stdexcept>
#include <zip.h>

namespace {
void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

void writeLittleEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// Appends `value` in `width` bytes, least significant first, as every zip field is written; a width past eight
// bytes writes several fields of zeros at once.
void append(QByteArray& bytes, quint64 value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.append(i < 8 ? char((value >> (8 * i)) & 0xff) : '\0');
}

// The fields from "version needed" to the name's length that an empty stored member's local and central headers
// share: no flags, stored, 1 January 1980, no CRC, no sizes.
void appendEmptyMemberFields(QByteArray& bytes, const QByteArray& name) {
    append(bytes, 20, 2);
    append(bytes, 0, 2);
    append(bytes, 0, 2);
    append(bytes, 0, 2);
    append(bytes, 0x21, 2);
    append(bytes, 0, 12);
    append(bytes, quint64(name.size()), 2);
}

// Where each header with `signature` starts; the tests' contents never hold one.
std::vector<qsizetype> headers(const QByteArray& archive, const char* signature) {
    std::vector<qsizetype> found;
    for (qsizetype at = archive.indexOf(signature); at >= 0; at = archive.indexOf(signature, at + 4))
        found.push_back(at);
    return found;
}

QByteArray contentOf(zip_source_t* source) {
    zip_stat_t stat;
    check(zip_source_stat(source, &stat) == 0 && zip_source_open(source) == 0, "zip source");
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(source, bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(source);
    check(read == bytes.size(), "zip source read");
    return bytes;
}
} // namespace

namespace ZipMaker {
QByteArray make(const std::vector<ZipPart>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    check(target, "zip buffer");
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    check(archive, "zip open");
    for (const ZipPart& part : parts) {
        const QByteArray name = part.name.toUtf8();
        zip_source_t* content =
            zip_source_buffer(archive, part.content.constData(), zip_uint64_t(part.content.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), content, ZIP_FL_ENC_UTF_8);
        check(index >= 0, "zip add");
        if (part.encrypted)
            check(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "parola") == 0, "zip seal");
    }
    check(zip_close(archive) == 0, "zip close");
    const QByteArray bytes = contentOf(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

QByteArray manyEmptyMembers(qint64 count) {
    QByteArray archive;
    QByteArray directory;
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray name = QByteArray::number(i);
        const quint64 offset = quint64(archive.size());
        append(archive, 0x04034b50, 4);
        appendEmptyMemberFields(archive, name);
        append(archive, 0, 2); // extra field
        archive.append(name);
        append(directory, 0x02014b50, 4);
        append(directory, 45, 2); // made by
        appendEmptyMemberFields(directory, name);
        append(directory, 0, 2 + 2 + 2 + 2 + 4); // extra, comment, disk, internal and external attributes
        append(directory, offset, 4);
        directory.append(name);
    }
    const quint64 directoryOffset = quint64(archive.size());
    archive.append(directory);
    // More than 65535 members need the zip64 end records.
    const quint64 zip64End = quint64(archive.size());
    append(archive, 0x06064b50, 4);
    append(archive, 44, 8);
    append(archive, 45, 2);
    append(archive, 45, 2);
    append(archive, 0, 8); // this disk, the directory's disk
    append(archive, quint64(count), 8);
    append(archive, quint64(count), 8);
    append(archive, quint64(directory.size()), 8);
    append(archive, directoryOffset, 8);
    append(archive, 0x07064b50, 4);
    append(archive, 0, 4);
    append(archive, zip64End, 8);
    append(archive, 1, 4);
    append(archive, 0x06054b50, 4);
    append(archive, 0, 4);
    append(archive, 0xffff, 2);
    append(archive, 0xffff, 2);
    append(archive, 0xffffffff, 4);
    append(archive, 0xffffffff, 4);
    append(archive, 0, 2);
    return archive;
}

void declareUnpackedSize(QByteArray& archive, quint32 size) {
    for (const qsizetype at : headers(archive, "PK\x03\x04"))
        writeLittleEndian(archive, at + 22, size);
    for (const qsizetype at : headers(archive, "PK\x01\x02"))
        writeLittleEndian(archive, at + 24, size);
}
} // namespace ZipMaker
