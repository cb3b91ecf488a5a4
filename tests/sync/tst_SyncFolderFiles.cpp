// SPDX-License-Identifier: GPL-3.0-or-later
// The sync folder as ground that others write on: what is never entered or read, what other tools leave there, and
// a damaged file that is read again only once it changes. What the reader opens is seen through inotify, as the
// kernel tells it, not through anything the reader reports itself.
#include "SyncFolderFiles.h"
#include "SyncPassInChild.h"
#include "SyncTestBed.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// The names of the files in one folder that were opened or read.
class OpenedFiles final {
public:
    // The descriptor does not block, so take() can drain the queue and come back instead of
    // waiting for another event.
    explicit OpenedFiles(const QString& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Stays false if either the descriptor or the watch could not be had. Tests check
        // isWatching() first, since without a watch an empty set from take() would look like proof
        // that nothing was read. The watch covers the folder and the files directly in it, not
        // those in subfolders, and sees opens by other processes too.
        watching_ =
            fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    // Closing the descriptor also removes the watch placed through it.
    ~OpenedFiles() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The descriptor has one owner; a copy would close it a second time.
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool isWatching() const { return watching_; }

    // The names opened or read since the last call.
    QSet<QString> take() {
        QSet<QString> names;
        // Events are read in place through a cast, so the buffer must be aligned for the first
        // one; the kernel pads each name so that the next event is aligned as well.
        alignas(inotify_event) char buffer[64 * 1024];
        // One read can return several events. The loop ends once the queue is empty and read()
        // gives -1, so what is returned here is not seen again by the next call.
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (const char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0) // the folder itself, listed, has no name
                    names.insert(QFile::decodeName(event->name));
                // Events vary in length: the name follows the fixed part and `len` counts it with
                // its padding of null bytes.
                at += sizeof(inotify_event) + event->len;
            }
        return names;
    }

private:
    int fd_;
    bool watching_ = false;
};

// The folder name of the only installation that wrote into the bed's shared sync folder yet.
QString onlyInstallation(const SyncTestBed& bed) {
    // With no installation, or more than one, the result is an empty string, so callers run the
    // writing installation's pass first and the reader's afterwards.
    const std::vector<QByteArray> ids = SyncFolderFiles::installations(bed.syncFolder(0));
    return ids.size() == 1 ? SyncFormat::folderName(ids.front()) : QString();
}

// The name the next file of the installation folder `folder` will have.
QString nextFileName(const QString& folder) {
    const SyncFolderListing listing = SyncFolderFiles::list(folder);
    // An empty folder gives sequence 1; after a last file of sequence 1 the name is that of
    // sequence 2. Revision is 0 in both cases.
    return SyncFormat::fileName(listing.files.empty() ? 1 : listing.files.back().sequence + 1, 0);
}

// An existing file is emptied first, so a second call replaces the contents under the same name.
// False if the file cannot be opened or takes fewer bytes than given.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A socket listening under `path`, open until the end of the test.
class SocketFile final {
public:
    explicit SocketFile(const QString& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        // The length must be strictly smaller than the field, which leaves room for the closing
        // null. With the 108 bytes Linux has, a path of 107 bytes still fits and one of 108 is
        // refused rather than cut short.
        bound_ = fd_ >= 0 && std::size_t(encoded.size()) < sizeof address.sun_path;
        if (bound_) {
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", encoded.constData());
            // It is bind() that creates the socket file at the path.
            bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
    }
    // Closing does not remove the name from the disk; the file goes when its folder is removed.
    ~SocketFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    bool isBound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

enum class Plant { NamedPipe, Socket, LinkToZero, HugeFile, LinkedFolder };
} // namespace
// Lets QTest carry the enum in a data column, and has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Plant)

class tst_SyncFolderFiles : public QObject {
    Q_OBJECT

private slots:
    // Rows with false are names the listing passes over silently; rows with true must be reported.
    // Some differ by very little, such as the length of the ending after `.tvs.`.
    void otherToolsFiles_areNoStrangers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stranger");
        QTest::newRow("a download under way") << "000000000003-0.tvs.part" << false;
        QTest::newRow("a lock") << ".~lock.000000000003-0.tvs#" << false;
        QTest::newRow("rsync") << ".000000000003-0.tvs.Xa9k2B" << false;
        QTest::newRow("Nextcloud downloading") << ".000000000003-0.tvs.~1f3a9c0e" << false;
        QTest::newRow("Nextcloud's journal") << ".sync_3f2a9c1d0e4b.db" << false;
        QTest::newRow("Nextcloud's journal log") << ".sync_3f2a9c1d0e4b.db-wal" << false;
        QTest::newRow("ownCloud's older journal") << "._sync_3f2a9c1d0e4b.db" << false;
        QTest::newRow("ownCloud's log") << ".owncloudsync.log" << false;
        QTest::newRow("Dropbox's mark") << ".dropbox" << false;
        QTest::newRow("Dropbox's staging") << ".dropbox.cache" << false;
        QTest::newRow("Syncthing") << ".syncthing.000000000003-0.tvs.tmp" << false;
        QTest::newRow("Syncthing on Windows") << "~syncthing~000000000003-0.tvs.tmp" << false;
        QTest::newRow("this program's own") << "000000000003-0.tvs.tmp-Ab12Cd" << false;
        QTest::newRow("a conflict copy") << "000000000003-0.sync-conflict-20260104-120000-ABCDEFG.tvs" << true;
        QTest::newRow("a Dropbox conflict") << "000000000003-0 (conflicted copy 2026-01-04).tvs" << true;
        QTest::newRow("a stray file") << "notlar.txt" << true;
        QTest::newRow("five characters, not rsync's six") << ".000000000003-0.tvs.Xa9k2" << true;
    }

    void otherToolsFiles_areNoStrangers() {
        QFETCH(QString, name);
        QFETCH(bool, stranger);
        const QTemporaryDir folder;
        QVERIFY(writeFile(QDir(folder.path()).filePath(name), "bir kısmı"));
        const SyncFolderListing listing = SyncFolderFiles::list(folder.path());
        QCOMPARE(listing.strangers, stranger ? QStringList{name} : QStringList{});
        // No name in the table, stranger or not, may be taken for a sync file.
        QVERIFY(listing.files.empty());
    }

    void plantedFile_isSetAsideAndNeverRead_data() {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a named pipe") << Plant::NamedPipe << SyncFolderFiles::kNotRegular;
        QTest::newRow("a socket") << Plant::Socket << SyncFolderFiles::kNotRegular;
        QTest::newRow("a link to /dev/zero") << Plant::LinkToZero << SyncFolderFiles::kNotRegular;
        QTest::newRow("1 GiB") << Plant::HugeFile << SyncFolderFiles::kTooLarge;
        QTest::newRow("a linked installation folder") << Plant::LinkedFolder << SyncFolderFiles::kNotFolder;
    }

    // The passes run in a child under a deadline: a pass that waited on the pipe or read /dev/zero would not end.
    void plantedFile_isSetAsideAndNeverRead() {
        QFETCH(Plant, plant);
        QFETCH(QString, reason);
        SyncTestBed bed(2);
        bed.save(1, QStringLiteral("Öteki bilgisayarın yazısı"));
        // Installation 1 writes one file, which creates its folder. Installation 0 has not run
        // yet, so onlyInstallation() finds exactly one.
        QCOMPARE(bed.pass(1).sent, 1);
        const QString installation = onlyInstallation(bed);
        const QString folder = QDir(bed.syncFolder(0)).filePath(installation);
        // The plant gets the name of the next file in sequence, so that the reader meets it as a
        // sync file and not as a stranger.
        const QString name = nextFileName(folder);
        const QString path = QDir(folder).filePath(name);
        const QTemporaryDir elsewhere;
        QString watched = folder;
        QString shown = installation + QLatin1Char('/') + name;
        // Declared outside the switch so that the socket stays open while the passes run.
        std::unique_ptr<SocketFile> socket;
        switch (plant) {
        case Plant::NamedPipe:
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Plant::Socket:
            socket = std::make_unique<SocketFile>(path);
            QVERIFY(socket->isBound());
            break;
        case Plant::LinkToZero:
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            break;
        case Plant::HugeFile: {
            QFile huge(path);
            // Resizing sets the length to 1073741824 bytes without writing any data.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
            break;
        }
        case Plant::LinkedFolder:
            // The real folder moves out of the sync folder and a link takes its place. The watch
            // goes on the real one, where a reader that followed the link would be noticed.
            watched = QDir(elsewhere.path()).filePath(installation);
            QVERIFY(QDir().rename(folder, watched));
            QVERIFY(QFile::link(watched, folder));
            shown = installation;
            break;
        }
        shown += QStringLiteral(" (%1)").arg(reason);
        // Watching starts after planting, because creating the huge file opens it and would itself
        // be recorded.
        OpenedFiles opened(watched);
        QVERIFY(opened.isWatching());

        const ChildPasses passes = passInChild(bed, 0, 2);
        QVERIFY2(passes.ended, qPrintable(passes.problem));
        QVERIFY2(passes.setAsideBy(0).contains(shown), qPrintable(passes.lines.join(u'\n')));
        // The second pass must report the plant again, not just the first.
        QVERIFY2(passes.setAsideBy(1).contains(shown), qPrintable(passes.lines.join(u'\n')));
        const QSet<QString> read = opened.take();
        if (plant == Plant::LinkedFolder) {
            // Nothing behind the link is touched, so the sound file there does not arrive either.
            QVERIFY2(read.isEmpty(), qPrintable(read.values().join(u' ')));
            QCOMPARE(passes.received, 0);
        } else {
            QVERIFY(!read.contains(name));
            QCOMPARE(passes.received, 1); // what the installation wrote still arrives
        }
    }

    void damagedFile_isReadAgainOnlyOnceItChanges() {
        SyncTestBed bed(2);
        bed.save(1, QStringLiteral("Öteki bilgisayarın yazısı"));
        QCOMPARE(bed.pass(1).sent, 1);
        const QString installation = onlyInstallation(bed);
        const QString folder = QDir(bed.syncFolder(0)).filePath(installation);
        const QString name = nextFileName(folder);
        const QString path = QDir(folder).filePath(name);
        // A regular file of modest size: the reader has to open it to find out that it is damaged.
        QVERIFY(writeFile(path, QByteArray(4096, 'x')));
        const QString shown = installation + QLatin1Char('/') + name;
        OpenedFiles opened(folder);
        QVERIFY(opened.isWatching());

        const SyncOutcome first = bed.pass(0);
        QCOMPARE(first.received, 1);
        QVERIFY(first.setAside.contains(shown));
        // This also empties the queue, so the check after the next pass concerns that pass alone.
        QVERIFY(opened.take().contains(name));

        // The file is still reported although it is not opened: the finding of the first pass is
        // remembered.
        QVERIFY(bed.pass(0).setAside.contains(shown));
        QVERIFY(!opened.take().contains(name));

        // The whole file arrives in its place, or another damaged one: either is read.
        QVERIFY(writeFile(path, QByteArray(4096, 'y')));
        // The new contents are 4096 bytes like the old, so size alone does not tell the two apart.
        QVERIFY(bed.pass(0).setAside.contains(shown));
        QVERIFY(opened.take().contains(name));
    }
};

QTEST_GUILESS_MAIN(tst_SyncFolderFiles)
#include "tst_SyncFolderFiles.moc"
