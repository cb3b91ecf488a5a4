// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostileWriter.h"

#include "SyncFormat.h"

#include <QDir>
#include <QFile>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Plants one piece of foreign or unreadable data per call, chosen by a random roll. plant passes
// control to one of three methods: two of them put a file into the engine's cloud, which reaches
// an installation only through later deliveries, while plantUnreadable works straight on the disk
// of one installation. The engine's claims decide which folders are left alone there. The ids of
// the announced keys are kept, both to stop at two announcements and to let a test recognise those
// keys later.
QString someFileName(TestRandom& random) {
    // Numbers 1 to 4 with 0 or 1 make only eight names, so a plant can well meet a name already in
    // use.
    return SyncFormat::fileName(quint64(1 + random.below(4)), quint32(random.below(2)));
}

void makeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name as long as sun_path is refused too: the zeroed address must keep at least one zero
    // byte after the name.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return;
    std::copy(name.begin(), name.end(), address.sun_path);
    // bind creates the file and close leaves it there, so a socket that nobody listens on stays
    // behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
}
} // namespace

void HostileWriter::plant(int index, const QByteArray& diary) {
    const qint64 roll = random_.below(100);
    // Once two keys are announced, rolls 0 to 19 fall through to the garbage, whose share grows
    // from 25 to 45 in 100.
    if (roll < 20 && announcedKeys_.size() < 2)
        announceOwnKey(diary);
    else if (roll < 45)
        plantGarbage();
    else
        plantUnreadable(someOtherFolder(index));
}

void HostileWriter::announceOwnKey(const QByteArray& diary) {
    const DiaryKeyPtr key = DiaryKey::random();
    SyncFileHead head;
    head.type = SyncFileHead::Type::Keys;
    head.diary = diary;
    head.installation = SyncFormat::randomId();
    head.sequence = 1;
    // Far ahead of any change the diary made, so that it would win if it counted.
    head.generation = quint64(50 + random_.below(50));
    head.passwordRecord = Vault::createPasswordRecord(password(), *key);
    std::vector<SyncRecord> records;
    records.emplace_back(SyncRecord::Type::OlderKey, QByteArray(), QString(), QString(),
                         QByteArray(DiaryKey::kSize, 'k'));
    announcedKeys_.insert(Vault::keyId(*key));
    engine_.addToCloud(SyncFormat::folderName(head.installation) + QLatin1Char('/') + SyncFormat::fileName(1, 0),
                       SyncFormat::write(head, *key, records));
}

void HostileWriter::plantGarbage() {
    QByteArray bytes(int(random_.below(4096)), Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random_.below(256));
    // Half of them begin with letters that the partial files below begin with too, so the first
    // bytes alone do not give the garbage away.
    if (random_.below(2) == 0)
        bytes.prepend("TVKESIT");
    engine_.addToCloud(SyncFormat::folderName(SyncFormat::randomId()) + QLatin1Char('/') + someFileName(random_),
                       bytes);
}

void HostileWriter::plantUnreadable(const QString& installationFolder) {
    QDir().mkpath(installationFolder);
    const QString path = QDir(installationFolder).filePath(someFileName(random_));
    // exists follows links and is false for one whose target is gone, so links are asked about
    // separately.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    const QByteArray native = QFile::encodeName(path);
    switch (random_.below(6)) {
    case 0:
        ::mkfifo(native.constData(), 0600);
        break;
    case 1:
        QFile::link(QStringLiteral("/dev/zero"), path);
        break;
    case 2:
        makeSocket(path);
        break;
    case 3: {
        // Larger than any file the program writes, and sparse: it costs no disk.
        QFile huge(path);
        // That is 3 GiB; the shift needs qint64, as the number does not fit an int.
        if (huge.open(QIODevice::WriteOnly))
            huge.resize(qint64(3) << 30);
        break;
    }
    case 4: {
        // Other tools' partial files beside the sync files: a download's, and rsync's before its rename.
        const QString name = QFileInfo(path).fileName();
        for (const QString& partial :
             {name + QStringLiteral(".part"), QLatin1Char('.') + name + QStringLiteral(".Xq3zP9")}) {
            QFile file(QDir(installationFolder).filePath(partial));
            if (file.open(QIODevice::WriteOnly))
                file.write("TVKESIT1");
        }
        break;
    }
    default:
        // A link that makes a whole folder of this sync folder look like another one.
        QFile::link(QDir(installationFolder).absolutePath(),
                    QDir(QFileInfo(installationFolder).absolutePath())
                        .filePath(SyncFormat::folderName(SyncFormat::randomId())));
        break;
    }
}

QString HostileWriter::someOtherFolder(int index) {
    const QDir folder(engine_.folderPath(index));
    QStringList others;
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (SyncFormat::parseFolderName(name) && !engine_.claims(index, name))
            others << name;
    // A new id is taken also when there is no folder to choose from, so the list below is never
    // empty.
    if (others.isEmpty() || random_.below(3) == 0)
        others = {SyncFormat::folderName(SyncFormat::randomId())};
    return folder.filePath(others[random_.below(others.size())]);
}
