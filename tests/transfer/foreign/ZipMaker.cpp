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

void declareUnpackedSize(QByteArray& archive, quint32 size) {
    for (const qsizetype at : headers(archive, "PK\x03\x04"))
        writeLittleEndian(archive, at + 22, size);
    for (const qsizetype at : headers(archive, "PK\x01\x02"))
        writeLittleEndian(archive, at + 24, size);
}
} // namespace ZipMaker
