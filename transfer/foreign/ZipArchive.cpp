// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZipArchive.h"

#include "ExportFormat.h"

#include <QStringList>

#include <zip.h>

namespace {
// Below this unpacked size a member may be compressed as far as it likes: a few hundred kilobytes of spaces are no
// threat, and short texts of one repeated line reach ratios that real backups never do in bulk.
constexpr qint64 kRatioFreeSize = qint64(1) << 20;

// The zip format's local file header signature, and that of the end of an empty archive.
constexpr char kLocalHeader[] = "PK\x03\x04";
constexpr char kEmptyArchive[] = "PK\x05\x06";

[[noreturn]] void refuse(const QString& fileName, const QString& reason) {
    throw RefusedFile(0, QStringLiteral("%1: %2").arg(fileName, reason));
}

QString libzipReason(zip_error_t* error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// A name that would climb out of the folder it is unpacked into, or start at the root, is never a backup's own.
bool isUnsafeName(const QString& name) {
    if (name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() >= 2 && name.at(1) == u':'))
        return true;
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    return parts.contains(QStringLiteral(".."));
}

void checkSizes(const QString& fileName, const QString& name, const zip_stat_t& stat, qint64& total) {
    const qint64 size = qint64(stat.size);
    if (size > ZipArchive::kMaxMemberSize)
        refuse(fileName, QStringLiteral("\"%1\" açıldığında %2 MiB tutuyor; bir üye en çok %3 MiB olabilir.")
                             .arg(name)
                             .arg(size >> 20)
                             .arg(ZipArchive::kMaxMemberSize >> 20));
    if (size > kRatioFreeSize && size / qMax<qint64>(qint64(stat.comp_size), 1) > ZipArchive::kMaxCompressionRatio)
        refuse(fileName, QStringLiteral("\"%1\" olağan dışı sıkıştırılmış (%2 bayttan %3 bayt); bu bir zip bombası "
                                        "olabilir.")
                             .arg(name)
                             .arg(stat.comp_size)
                             .arg(size));
    total += size;
    if (total > ZipArchive::kMaxTotalSize)
        refuse(fileName,
               QStringLiteral("Arşivin üyeleri açıldığında %1 MiB'ı aşıyor.").arg(ZipArchive::kMaxTotalSize >> 20));
}
} // namespace

void ZipArchive::Closer::operator()(zip* archive) const {
    zip_discard(archive);
}

bool ZipArchive::looksLikeZip(QByteArrayView bytes) {
    return bytes.startsWith(QByteArrayView(kLocalHeader, 4)) || bytes.startsWith(QByteArrayView(kEmptyArchive, 4));
}

ZipArchive ZipArchive::open(QByteArrayView bytes, const QString& fileName) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        const QString reason = libzipReason(&error);
        zip_error_fini(&error);
        refuse(fileName, QStringLiteral("zip arşivi okunamadı (%1).").arg(reason));
    }
    zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_source_free(source);
        const QString reason = libzipReason(&error);
        zip_error_fini(&error);
        refuse(fileName, QStringLiteral("zip arşivi bozuk ya da zip değil (%1).").arg(reason));
    }
    zip_error_fini(&error);
    ZipArchive opened(std::unique_ptr<zip, Closer>(archive), fileName);
    opened.listMembers();
    return opened;
}

ZipArchive::ZipArchive(std::unique_ptr<zip, Closer> archive, const QString& fileName)
    : archive_(std::move(archive))
    , fileName_(fileName) {}

ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

void ZipArchive::listMembers() {
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    if (count > kMaxMembers)
        refuse(fileName_, QStringLiteral("Arşivde %1 üye var; en çok %2 üye okunur.").arg(count).arg(kMaxMembers));
    qint64 total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive_.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
            refuse(fileName_, QStringLiteral("%1. üyenin bilgileri okunamadı; arşiv bozuk.").arg(index + 1));
        const QString name = QString::fromUtf8(stat.name);
        if (name.isEmpty())
            refuse(fileName_, QStringLiteral("%1. üyenin adı yok; arşiv bozuk.").arg(index + 1));
        if (isUnsafeName(name))
            refuse(fileName_, QStringLiteral("\"%1\" adlı üye arşivin dışına çıkan bir ad taşıyor.").arg(name));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            refuse(fileName_, QStringLiteral("\"%1\" şifreli; şifreli zip arşivleri okunmaz. Arşivi şifresiz olarak "
                                             "yeniden oluşturun.")
                                  .arg(name));
        checkSizes(fileName_, name, stat, total);
        if (!name.endsWith(u'/'))
            members_.push_back({name, qint64(stat.size), qint64(index)});
    }
}

const ZipMember* ZipArchive::find(const QString& name) const {
    for (const ZipMember& member : members_)
        if (member.name == name)
            return &member;
    return nullptr;
}

QByteArray ZipArchive::read(const ZipMember& member) const {
    zip_file_t* file = zip_fopen_index(archive_.get(), zip_uint64_t(member.index), 0);
    if (!file)
        refuse(fileName_, QStringLiteral("\"%1\" açılamadı (%2).")
                              .arg(member.name, QString::fromLocal8Bit(zip_strerror(archive_.get()))));
    // One byte more than the header gives shows a member that unpacks past what it declared.
    QByteArray content(qsizetype(member.size) + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < content.size()) {
        const zip_int64_t read = zip_fread(file, content.data() + got, zip_uint64_t(content.size() - got));
        if (read < 0) {
            const QString reason = QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(file)));
            zip_fclose(file);
            refuse(fileName_, QStringLiteral("\"%1\" bozuk (%2).").arg(member.name, reason));
        }
        if (read == 0)
            break;
        got += read;
    }
    zip_fclose(file);
    if (got != member.size)
        refuse(fileName_, QStringLiteral("\"%1\" başlığının söylediği %2 bayt yerine %3%4 bayt tutuyor; arşiv bozuk "
                                         "ya da bir zip bombası.")
                              .arg(member.name)
                              .arg(member.size)
                              .arg(got > member.size ? QStringLiteral("en az ") : QString())
                              .arg(got));
    content.truncate(qsizetype(got));
    return content;
}
