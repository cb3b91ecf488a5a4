// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as the DiaroBackup.xml of a Diaro backup. The bytes are stored unpacked in a zip
// made here, so that the mutations reach the XML rather than the archive around it; a seed that is a whole backup
// zip is read as it is.
#include "Diaro.h"
#include "ForeignFuzz.h"
#include "ZipArchive.h"

#include <zip.h>

namespace {
// A zip that holds `content` unpacked as its one member `name`, built in memory.
QByteArray zipOf(const char* name, const QByteArray& content) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    require(archive, "libzip cannot make an archive");
    zip_source_t* member = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
    const zip_int64_t index = zip_file_add(archive, name, member, ZIP_FL_OVERWRITE);
    require(index >= 0 && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0,
            "libzip cannot add the member");
    require(zip_close(archive) == 0, "libzip cannot write the archive");
    QByteArray bytes;
    require(zip_source_open(buffer) == 0 && zip_source_seek(buffer, 0, SEEK_END) == 0, "the archive cannot be read");
    bytes.resize(qsizetype(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    require(zip_source_read(buffer, bytes.data(), zip_uint64_t(bytes.size())) == bytes.size(), "a short read");
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = bytesOf(data, size);
    const QByteArray bytes = ZipArchive::looksLikeZip(input) ? input : zipOf("DiaroBackup.xml", input);
    checkForeignReader([&](const ForeignSink& sink) {
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("Diaro.zip"));
        if (Diaro::recognises(archive))
            Diaro::read(archive, sink);
    });
    return 0;
}
