// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncFormat.h"

#include "SyncFirstVersion.h"
#include "SyncRecordForm.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <numeric>
#include <sodium.h>

// File layout of version 2 (integers little-endian):
//   magic "TVKESIT1" | version u16 | diary 16 | installation 16 | sequence u64 | revision u32 | key id 16 |
//   password record length u32 | password record | proof count u8 | proof count × (key id 16 | length u32 | proof) |
//   sealed body length u32 | sealed body
// Everything before the sealed body is the plain head. A proof is Vault::sealBytes of the generation (u64) under a
// key derived from the older key it names (crypto_kdf), with the associated data: the kind SyncProof, the plain head
// up to the key id, the password record's length and bytes, and the proof's key id. The body is sealBytes, under the
// file's key with the kind SyncRecord and the plain head as associated data, of
//   type u8 | generation u64 | record count u32 | each record's plain form | zeros up to SyncFormat::paddedSize
// so that neither the count nor any record's length shows. A record's plain form is SyncRecordForm's. Files of
// version 1 are read by SyncFirstVersion.

namespace {
constexpr char kMagic[8] = {'T', 'V', 'K', 'E', 'S', 'I', 'T', '1'};
// No writer proves an announcement with more keys; a head that claims more is no sync file.
constexpr int kMostProofs = 8;
constexpr char kProofContext[8] = {'T', 'V', 'D', 'U', 'Y', 'U', 'R', 'U'};

using Writer = SyncBytesWriter;
using Reader = SyncBytesReader;

// The plain head up to the password record, and the record: what every proof binds.
QByteArray announcedPart(const SyncFileHead& head) {
    Writer out;
    out.bytes.append(kMagic, sizeof kMagic);
    out.integer(head.version);
    out.bytes.append(head.diary);
    out.bytes.append(head.installation);
    out.integer(head.sequence);
    out.integer(head.revision);
    out.bytes.append(head.keyId);
    out.blob(head.passwordRecord);
    return out.bytes;
}

QByteArray plainHead(const SyncFileHead& head) {
    Writer out;
    out.bytes = announcedPart(head);
    out.u8(quint8(head.proofs.size()));
    for (const SyncProof& proof : head.proofs) {
        out.bytes.append(proof.keyId);
        out.blob(proof.sealed);
    }
    return out.bytes;
}

QByteArray withKind(SealedKind kind, QByteArrayView bytes) {
    QByteArray out(1, char(kind));
    out.append(bytes);
    return out;
}

QByteArray proofAssociatedData(const SyncFileHead& head, const QByteArray& proverId) {
    return withKind(SealedKind::SyncProof, announcedPart(head)) + proverId;
}

// The key a proof is sealed under: derived from the older key, so that the proof gives nothing of that key away.
DiaryKeyPtr proofKey(const DiaryKey& prover) {
    auto key = std::make_shared<DiaryKey>();
    crypto_kdf_derive_from_key(key->data(), DiaryKey::kSize, 1, kProofContext, prover.data());
    return key;
}

SyncProof prove(const SyncFileHead& head, const DiaryKey& prover) {
    SyncProof proof{Vault::keyId(prover), {}};
    Writer generation;
    generation.integer(head.generation);
    proof.sealed = Vault::sealBytes(*proofKey(prover), generation.bytes, proofAssociatedData(head, proof.keyId));
    return proof;
}

// Where the parts of a file lie, as its plain head says.
struct Layout {
    SyncFileHead head;
    // Every byte before the records (version 1) or the sealed body (version 2), which they are sealed under.
    QByteArrayView prefix;
    quint32 count = 0; // version 1 only
};

void readSecondVersion(Reader& in, Layout& layout) {
    SyncFileHead& head = layout.head;
    head.diary = in.take(SyncFormat::kIdSize).toByteArray();
    head.installation = in.take(SyncFormat::kIdSize).toByteArray();
    head.sequence = in.integer<quint64>();
    head.revision = in.integer<quint32>();
    head.keyId = in.take(SyncFormat::kIdSize).toByteArray();
    head.passwordRecord = in.blob();
    const quint8 proofs = in.integer<quint8>();
    if (proofs > kMostProofs) {
        in.fail();
        return;
    }
    for (quint8 at = 0; at < proofs && !in.failed(); ++at) {
        QByteArray keyId = in.take(SyncFormat::kIdSize).toByteArray();
        head.proofs.push_back({std::move(keyId), in.blob()});
    }
    // Known only once the body opens; an announcement is the file that carries a password record.
    head.type = head.passwordRecord.isEmpty() ? SyncFileHead::Type::Records : SyncFileHead::Type::Keys;
}

// Nothing when the bytes are no sync file; a head with its version alone for a file of a later version.
std::optional<Layout> readLayout(QByteArrayView bytes) {
    Reader in(bytes);
    if (in.take(sizeof kMagic) != QByteArrayView(kMagic, sizeof kMagic))
        return std::nullopt;
    Layout layout;
    layout.head.version = in.integer<quint16>();
    if (layout.head.version == SyncFirstVersion::kVersion)
        SyncFirstVersion::readHead(in, layout.head, layout.count);
    else if (layout.head.version == SyncFormat::kVersion)
        readSecondVersion(in, layout);
    else if (layout.head.version < SyncFirstVersion::kVersion)
        return std::nullopt;
    if (in.failed())
        return std::nullopt;
    layout.prefix = bytes.first(in.position());
    return layout;
}

// Whether `plain` ends, after its `used` bytes, in zeros up to its padded size.
bool isPadded(QByteArrayView plain, qsizetype used) {
    if (plain.size() != SyncFormat::paddedSize(used))
        return false;
    return std::all_of(plain.begin() + used, plain.end(), [](char byte) { return byte == 0; });
}

// The number `digits` ASCII digits at `at` of `name` spell; nothing when one is no digit.
std::optional<quint64> digitsAt(const QString& name, qsizetype at, qsizetype digits) {
    quint64 value = 0;
    for (qsizetype end = at + digits; at < end; ++at) {
        const char16_t unit = name[at].unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return value;
}
} // namespace

SyncRecord::SyncRecord(Type type, QByteArray id, QString date, QString time, QByteArray text)
    : type(type)
    , id(std::move(id))
    , date(std::move(date))
    , time(std::move(time))
    , text(std::move(text)) {}

SyncRecord::~SyncRecord() {
    dropText();
}

void SyncRecord::dropText() {
    // A copy shares the bytes and wipes them when the last one goes. An empty text has no bytes to wipe, and asking
    // for the bytes of one that was moved from would allocate some.
    if (!text.isEmpty() && text.isDetached())
        Vault::wipe(text.data(), std::size_t(text.size()));
    text = QByteArray();
}

namespace SyncFormat {
QString fileName(quint64 sequence, quint32 revision) {
    return QStringLiteral("%1-%2.tvs").arg(sequence, 12, 10, QLatin1Char('0')).arg(revision);
}

std::optional<std::pair<quint64, quint32>> parseFileName(const QString& name) {
    // `^[0-9]{12}-[0-9]{1,9}\.tvs$`, read by hand: a pass reads every name of every installation's folder.
    constexpr qsizetype kSequenceDigits = 12;
    static const QString suffix = QStringLiteral(".tvs");
    const qsizetype revisionDigits = name.size() - kSequenceDigits - 1 - suffix.size();
    if (revisionDigits < 1 || revisionDigits > 9 || name[kSequenceDigits] != u'-' || !name.endsWith(suffix))
        return std::nullopt;
    const std::optional<quint64> sequence = digitsAt(name, 0, kSequenceDigits);
    const std::optional<quint64> revision = digitsAt(name, kSequenceDigits + 1, revisionDigits);
    if (!sequence || !revision)
        return std::nullopt;
    return std::pair{*sequence, quint32(*revision)};
}

QString folderName(const QByteArray& installation) {
    return QString::fromLatin1(installation.toHex());
}

std::optional<QByteArray> parseFolderName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    if (!pattern.match(name).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(name.toLatin1());
}

QByteArray randomId() {
    QByteArray id(kIdSize, Qt::Uninitialized);
    randombytes_buf(id.data(), kIdSize);
    return id;
}

qsizetype paddedSize(qsizetype plainSize) {
    if (plainSize <= kSmallestBody)
        return kSmallestBody;
    const int top = std::bit_width(quint64(plainSize)) - 1;
    const int freeBits = top - std::bit_width(quint64(top));
    const quint64 mask = (quint64(1) << freeBits) - 1;
    return qsizetype((quint64(plainSize) + mask) & ~mask);
}

QByteArray write(SyncFileHead head, const DiaryKey& key, const std::vector<SyncRecord>& records,
                 const std::vector<const DiaryKey*>& provers) {
    head.version = kVersion;
    head.keyId = Vault::keyId(key);
    if (head.type != SyncFileHead::Type::Keys || !provers.empty())
        head.proofs.clear();
    if (head.type == SyncFileHead::Type::Keys)
        for (std::size_t at = 0; at < provers.size() && at < std::size_t(kMostProofs); ++at)
            head.proofs.push_back(prove(head, *provers[at]));
    Writer body;
    // Made once at its full size: grown record by record, a body of a few megabytes is copied over and over.
    body.bytes.reserve(paddedSize(std::accumulate(
        records.begin(), records.end(), qsizetype(1 + 8 + 4),
        [](qsizetype sum, const SyncRecord& record) { return sum + SyncRecordForm::mostBytes(record); })));
    body.u8(quint8(head.type));
    body.integer(head.generation);
    body.integer(quint32(records.size()));
    for (const SyncRecord& record : records)
        SyncRecordForm::append(body, record);
    body.bytes.resize(paddedSize(body.bytes.size()), '\0');
    Writer out;
    out.bytes = plainHead(head);
    out.blob(Vault::sealBytes(key, body.bytes, withKind(SealedKind::SyncRecord, out.bytes)));
    Vault::wipe(body.bytes.data(), std::size_t(body.bytes.size()));
    return out.bytes;
}

std::optional<SyncFileHead> readHead(const QByteArray& bytes) {
    std::optional<Layout> layout = readLayout(bytes);
    if (!layout)
        return std::nullopt;
    return std::move(layout->head);
}

std::optional<quint64> openProof(const SyncFileHead& head, const SyncProof& proof, const DiaryKey& prover) {
    if (head.version != kVersion || head.type != SyncFileHead::Type::Keys || proof.keyId != Vault::keyId(prover))
        return std::nullopt;
    QByteArray plain;
    if (!Vault::openBytes(*proofKey(prover), proof.sealed, proofAssociatedData(head, proof.keyId), plain) ||
        plain.size() != sizeof(quint64))
        return std::nullopt;
    return qFromLittleEndian<quint64>(plain.constData());
}

DiaryKeyPtr openAnnouncedKey(const QByteArray& passwordRecord, const QByteArray& keyId, const QString& password) {
    if (!Vault::isPasswordRecord(passwordRecord))
        return nullptr;
    DiaryKeyPtr key = Vault::openPasswordRecord(passwordRecord, password);
    return key && Vault::keyId(*key) == keyId ? key : nullptr;
}
} // namespace SyncFormat

namespace {
// Whether a head of `type` is as the writer writes one: an announcement carries a password record, a records file none.
bool isWholeAs(const SyncFileHead& head, SyncFileHead::Type type) {
    const bool announces = !head.passwordRecord.isEmpty();
    return (type == SyncFileHead::Type::Keys && announces) || (type == SyncFileHead::Type::Records && !announces);
}

// The records in the plain body of a file of version 2, with its type and generation into `head`.
SyncFormat::Problem parseBody(QByteArrayView body, SyncFileHead& head, std::vector<SyncRecord>& records) {
    Reader in(body);
    const auto type = SyncFileHead::Type(in.integer<quint8>());
    const quint64 generation = in.integer<quint64>();
    const quint32 count = in.integer<quint32>();
    if (in.failed() || !isWholeAs(head, type) || (type == SyncFileHead::Type::Records && !head.proofs.empty()) ||
        qint64(count) > body.size())
        return SyncFormat::Problem::Damaged;
    records.reserve(count);
    for (quint32 index = 0; index < count; ++index) {
        std::optional<SyncRecord> record = SyncRecordForm::read(in);
        if (!record) {
            records.clear();
            return SyncFormat::Problem::Damaged;
        }
        records.push_back(std::move(*record));
    }
    if (!isPadded(body, in.position())) {
        records.clear();
        return SyncFormat::Problem::Damaged;
    }
    head.type = type;
    head.generation = generation;
    return SyncFormat::Problem::None;
}

SyncFormat::Problem openBody(QByteArrayView bytes, const Layout& layout, const DiaryKey& key, SyncFileHead& head,
                             std::vector<SyncRecord>& records) {
    Reader in(bytes);
    in.take(layout.prefix.size());
    const QByteArrayView part = in.take(in.integer<quint32>());
    if (in.failed() || !in.atEnd())
        return SyncFormat::Problem::Damaged;
    QByteArray body;
    SyncFormat::Problem problem = SyncFormat::Problem::Damaged;
    if (Vault::openBytes(key, QByteArray::fromRawData(part.data(), part.size()),
                         withKind(SealedKind::SyncRecord, layout.prefix), body))
        problem = parseBody(body, head, records);
    Vault::wipe(body.data(), std::size_t(body.size()));
    return problem;
}
} // namespace

namespace SyncFormat {
ReadFile read(const QByteArray& bytes, const Address& address, const KeyLookup& keys) {
    ReadFile file;
    std::optional<Layout> layout = readLayout(bytes);
    if (!layout) {
        file.problem = Problem::Damaged;
        return file;
    }
    const SyncFileHead& head = layout->head;
    file.head = head;
    if (head.version > kVersion) {
        file.problem = Problem::NewerVersion;
        return file;
    }
    if ((head.version == SyncFirstVersion::kVersion && !isWholeAs(head, head.type)) ||
        head.installation != address.installation || head.sequence != address.sequence ||
        head.revision != address.revision) {
        file.problem = Problem::Damaged;
        return file;
    }
    if (head.diary != address.diary) {
        file.problem = Problem::OtherDiary;
        return file;
    }
    const DiaryKey* key = keys(head.keyId);
    if (!key) {
        file.problem = Problem::UnknownKey;
        return file;
    }
    file.problem = head.version == kVersion
                       ? openBody(bytes, *layout, *key, file.head, file.records)
                       : SyncFirstVersion::openRecords(bytes, layout->prefix, layout->count, *key, file.records);
    return file;
}
} // namespace SyncFormat
