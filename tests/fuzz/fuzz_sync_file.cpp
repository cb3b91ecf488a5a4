// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a file in a sync folder (anyone who can write to the folder may leave one),
// and as the plain body of a file sealed under the diary key (what another installation's program could have
// written): its type, generation, record count, records and padding. A file is refused as a whole or gives records that
// the writer writes back to the very same records; a head's proofs open only with the key that made them, and an
// announcement no proof opens for is no member's. The bytes are also left on disk under a sync file's name, where the
// folder's reader gives back every byte and the head that the bytes hold.
#include "FuzzSupport.h"
#include "SyncAnnouncements.h"
#include "SyncFolderFiles.h"
#include "SyncFuzzPlace.h"

#include <QFileInfo>
#include <QtEndian>

namespace {
bool sameRecords(const std::vector<SyncRecord>& a, const std::vector<SyncRecord>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].id != b[i].id || a[i].date != b[i].date || a[i].time != b[i].time ||
            a[i].text != b[i].text)
            return false;
    return true;
}

// A file whose plain body (type, generation, count, records and padding) is `body`, sealed as the writer seals it:
// the writer's file without records, its body replaced, sealed under the plain head.
QByteArray fileOfBody(const DiaryKey& key, const QByteArray& body) {
    const QByteArray file = SyncFormat::write(SyncFuzzPlace::head(key), key, {});
    const qsizetype sealedSize = 24 + 16 + SyncFormat::kSmallestBody;
    const QByteArray head = file.left(file.size() - 4 - sealedSize);
    const QByteArray sealed = Vault::sealBytes(key, body, QByteArray(1, char(SealedKind::SyncRecord)) + head);
    char size[4];
    qToLittleEndian(quint32(sealed.size()), size);
    return head + QByteArray(size, 4) + sealed;
}

// The plain head's proofs: each opens with the key it names or not at all, and an announcement counts as a member's
// only when one opens.
void checkProofs(const DiaryKey& key, const QByteArray& bytes) {
    const std::optional<SyncFileHead> head = SyncFormat::readHead(bytes);
    if (!head)
        return;
    const DiaryKeyPtr stranger = DiaryKey::random();
    bool opens = false;
    for (const SyncProof& proof : head->proofs) {
        require(!SyncFormat::openProof(*head, proof, *stranger), "a proof opened with a key it does not name");
        opens = opens || SyncFormat::openProof(*head, proof, key).has_value();
    }
    const SyncFoundHead found{head->installation, {head->sequence, head->revision, QString()}, *head};
    const std::vector<SyncAnnouncement> members =
        SyncAnnouncements::ofMembers(SyncAnnouncements::of({found}, head->diary),
                                     [&](const QByteArray& id) { return id == Vault::keyId(key) ? &key : nullptr; });
    require(members.empty() || (opens && members.front().proven), "an announcement no proof opens for counted");
}

void check(const DiaryKey& key, const QByteArray& bytes) {
    const SyncFormat::ReadFile file = SyncFormat::read(bytes, SyncFuzzPlace::address(key), [&](const QByteArray& id) {
        return id == Vault::keyId(key) ? &key : nullptr;
    });
    if (file.problem != SyncFormat::Problem::None) {
        require(file.records.empty(), "a refused file gave records");
        return;
    }
    for (const SyncRecord& record : file.records)
        require(record.id.isEmpty() || record.id.size() == SyncFormat::kIdSize, "a record with an id of odd size");
    const SyncFormat::ReadFile again =
        SyncFormat::read(SyncFormat::write(file.head, key, file.records), SyncFuzzPlace::address(key),
                         [&](const QByteArray&) { return &key; });
    require(again.problem == SyncFormat::Problem::None, "records read do not open once written again");
    require(sameRecords(again.records, file.records), "records read are not written back the same");
}
bool sameHead(const std::optional<SyncFileHead>& a, const std::optional<SyncFileHead>& b) {
    return a.has_value() == b.has_value() &&
           (!a || (a->version == b->version && a->type == b->type && a->diary == b->diary &&
                   a->installation == b->installation && a->sequence == b->sequence && a->revision == b->revision &&
                   a->keyId == b->keyId && a->generation == b->generation && a->passwordRecord == b->passwordRecord));
}

// The bytes as the one file of an installation's folder in a sync folder.
void checkOnDisk(const QByteArray& bytes) {
    static const FuzzFolder folder;
    const QString syncFolder = QFileInfo(folder.path(QStringLiteral("sync"))).absoluteFilePath();
    const QString installation = SyncFolderFiles::installationFolder(syncFolder, QByteArray(SyncFormat::kIdSize, 'i'));
    const QString path = QDir(installation).filePath(SyncFormat::fileName(1, 0));
    QFile file(path);
    require(QDir().mkpath(installation) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size(),
            "the file could not be written");
    file.close();
    const SyncFolderListing listing = SyncFolderFiles::list(installation);
    require(listing.files.size() == 1 && listing.strangers.isEmpty(), "a sync file is not listed as one");
    require(SyncFolderFiles::read(path) == bytes, "the reader does not give back the file's bytes");
    const std::optional<SyncFileHead> head = SyncFormat::readHead(bytes.left(SyncFolderFiles::kHeadRoom));
    require(sameHead(SyncFolderFiles::readHead(path), head), "the head read from disk is not the head of the bytes");
    const std::vector<SyncFoundHead> heads = SyncFolderFiles::heads(syncFolder);
    require(heads.size() == (head ? 1u : 0u) && (heads.empty() || sameHead(heads.front().head, head)),
            "the folder's heads are not the file's");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DiaryKeyPtr key = OlderSeals::key();
    const QByteArray bytes = bytesOf(data, size);
    checkProofs(*key, bytes);
    check(*key, bytes);
    check(*key, fileOfBody(*key, bytes));
    checkOnDisk(bytes);
    return 0;
}
