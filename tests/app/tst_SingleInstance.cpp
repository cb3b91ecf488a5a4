// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per program folder: a second start brings the first to the front and ends without writing;
// a copy that was killed leaves nothing that blocks the next start; the copies speak over a socket that only their
// user can lay and only their user is heard on; the program writes no core file and keeps its files to their owner.
#include "ProgramFolder.h"
#include "SingleInstance.h"
#include "TestDiary.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int kStartTimeoutMs = 20000;

// True when process `pid` holds a flock, as /proc/locks lists it.
bool holdsFileLock(qint64 pid) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray needle = " " + QByteArray::number(pid) + " ";
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("FLOCK") && line.contains(needle))
            return true;
    return false;
}

QByteArray fileState(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    return (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()) +
           QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + QByteArray::number(info.size());
}

// A program folder with its own copy of the program, an empty diary and the intro movie.
class RunnableFolder final {
public:
    RunnableFolder() {
        const ProgramFolder folder(diary_.folder());
        program_ = folder.programFile();
        if (!QFile::copy(QStringLiteral(TURVUK_PROGRAM), program_) ||
            !QFile::copy(QStringLiteral(DIARY_ASSETS_DIR "/d_1.zrv"), folder.introMovie()))
            qFatal("cannot lay the program folder");
        QFile::setPermissions(program_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Starts a copy of the program; it is killed when the folder goes.
    QProcess& start() {
        auto* process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->start(program_, {});
        processes_.emplace_back(process);
        return *process;
    }

    ~RunnableFolder() {
        for (const auto& process : processes_) {
            process->kill();
            process->waitForFinished();
        }
    }

    const TestDiary& diary() const { return diary_; }

private:
    TestDiary diary_;
    QString program_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// The user and group "nobody".
constexpr uid_t kNobody = 65534;

sockaddr_un addressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), std::min(size_t(bytes.size()), sizeof address.sun_path - 1));
    return address;
}

// A process of another user, forked from the test (which runs as root to be able to do so). The child makes only
// system calls, as a child of a process with threads must.
class OtherUser final {
public:
    OtherUser() = default;
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;
    ~OtherUser() {
        if (pid_ > 0 && !code_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Lays a socket of its own at `path` in place of anything there and listens on it; true once it listens.
    bool listenAt(const QString& path) {
        const sockaddr_un address = addressOf(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            becomeNobody();
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ::unlink(address.sun_path);
            if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(server, 8) != 0)
                ::_exit(2);
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
            for (;;) {
                const int client = ::accept(server, nullptr, nullptr);
                char bytes[64];
                while (client >= 0 && ::read(client, bytes, sizeof bytes) > 0) {
                }
                ::close(client);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        const bool listening = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return listening;
    }

    // Connects to `path`, asks for the front as a second copy does, and ends once the other end closes (0), or at
    // once when it cannot connect (3).
    void askAt(const QString& path) {
        const sockaddr_un address = addressOf(path);
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        becomeNobody();
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        [[maybe_unused]] const ssize_t asked = ::write(socket, "front\n", 6);
        char bytes[64];
        while (::read(socket, bytes, sizeof bytes) > 0) {
        }
        ::_exit(0);
    }

    // The exit code once the process has ended.
    std::optional<int> exitCode() {
        int status = 0;
        if (!code_ && pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_)
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code_;
    }

private:
    static void becomeNobody() {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(90);
    }

    pid_t pid_ = -1;
    std::optional<int> code_;
};

// While it lives, XDG_RUNTIME_DIR is `value`, or unset when `value` is empty.
class RuntimeFolderSetting final {
public:
    explicit RuntimeFolderSetting(const QByteArray& value)
        : before_(qgetenv("XDG_RUNTIME_DIR"))
        , wasSet_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        if (value.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", value);
    }
    ~RuntimeFolderSetting() {
        if (wasSet_)
            qputenv("XDG_RUNTIME_DIR", before_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    RuntimeFolderSetting(const RuntimeFolderSetting&) = delete;
    RuntimeFolderSetting& operator=(const RuntimeFolderSetting&) = delete;

private:
    QByteArray before_;
    bool wasSet_;
};

bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Waits until the program has claimed its folder.
bool waitForClaim(QProcess& process) {
    if (!process.waitForStarted(kStartTimeoutMs))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!holdsFileLock(process.processId())) {
        if (process.state() != QProcess::Running || timer.hasExpired(kStartTimeoutMs))
            return false;
        QTest::qWait(20);
    }
    return true;
}
} // namespace

class TestSingleInstance final : public QObject {
    Q_OBJECT
private slots:
    void secondClaim_isRefused_andAsksTheFirstToTheFront() {
        TestDiary diary(false);
        SingleInstance first(diary.folder());
        QVERIFY(first.isFirst());
        QSignalSpy asked(&first, &SingleInstance::frontRequested);
        {
            SingleInstance second(diary.folder());
            QVERIFY(!second.isFirst());
            QVERIFY(second.askRunningCopyToFront());
        }
        QVERIFY(asked.wait());
        QCOMPARE(QFile::permissions(ProgramFolder(diary.folder()).lockFile()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // The runtime folder is used only when it is this user's alone; otherwise the socket lies in the program folder.
    // Wherever it lies, a second copy reaches the first through it.
    void socket_liesWhereOnlyThisUserCanLayIt_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("no runtime folder") << QString() << false;
        QTest::newRow("own runtime folder, 0700") << "own" << true;
        QTest::newRow("runtime folder that others may read, 0755") << "open" << false;
        QTest::newRow("runtime folder of another user") << "foreign" << false;
        QTest::newRow("runtime folder that is a file") << "file" << false;
    }

    void socket_liesWhereOnlyThisUserCanLayIt() {
        QFETCH(QString, runtime);
        QFETCH(bool, usesRuntime);
        QTemporaryDir runtimeFolder;
        QVERIFY(setMode(runtimeFolder.path(), 0700));
        QString runtimePath = runtimeFolder.path();
        if (runtime == QLatin1String("open"))
            QVERIFY(setMode(runtimePath, 0755));
        if (runtime == QLatin1String("foreign")) {
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user needs root");
            QCOMPARE(::chown(QFile::encodeName(runtimePath).constData(), kNobody, kNobody), 0);
        }
        if (runtime == QLatin1String("file")) {
            runtimePath = runtimeFolder.filePath(QStringLiteral("file"));
            QFile file(runtimePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const RuntimeFolderSetting setting(runtime.isEmpty() ? QByteArray() : QFile::encodeName(runtimePath));

        TestDiary diary(false);
        SingleInstance first(diary.folder());
        QVERIFY(first.isFirst());
        const QFileInfo socket(first.socketPath());
        QVERIFY2(socket.exists(), qPrintable(first.socketPath()));
        QCOMPARE(socket.absolutePath(), usesRuntime ? runtimePath : QDir(diary.folder()).absolutePath());

        QSignalSpy asked(&first, &SingleInstance::frontRequested);
        SingleInstance second(diary.folder());
        QVERIFY(!second.isFirst());
        QCOMPARE(second.socketPath(), first.socketPath());
        QVERIFY(second.askRunningCopyToFront());
        QVERIFY(asked.wait());
    }

    // A socket that another user laid where the running copy's would be, before that copy listened or over its
    // socket, is not asked: the second copy reports that the diary is open, as when it reaches no copy at all.
    void socketOfAnotherUser_isNotAsked_data() {
        QTest::addColumn<bool>("overRunningCopy");
        QTest::newRow("laid first") << false;
        QTest::newRow("laid over the running copy's") << true;
    }

    void socketOfAnotherUser_isNotAsked() {
        QFETCH(bool, overRunningCopy);
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        const RuntimeFolderSetting setting({});
        TestDiary diary(false);
        // A program folder that others may write in: the one place where another user could lay the socket.
        QVERIFY(setMode(diary.folder(), 0777));
        std::unique_ptr<SingleInstance> first;
        int held = -1;
        if (overRunningCopy) {
            first = std::make_unique<SingleInstance>(diary.folder());
            QVERIFY(first->isFirst());
        } else {
            // A copy holds the folder and has not listened yet.
            held = ::open(QFile::encodeName(ProgramFolder(diary.folder()).lockFile()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        SingleInstance second(diary.folder());
        QVERIFY(!second.isFirst());
        OtherUser other;
        QVERIFY(other.listenAt(second.socketPath()));

        QVERIFY(!second.askRunningCopyToFront());
        if (held >= 0)
            ::close(held);
    }

    // A connection from a process of another user is closed unheard; the copy still answers its own user.
    void askOfAnotherUser_isNotHeard() {
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        const RuntimeFolderSetting setting({});
        TestDiary diary(false);
        SingleInstance first(diary.folder());
        QVERIFY(first.isFirst());
        QSignalSpy asked(&first, &SingleInstance::frontRequested);
        // Opened wide, so that the other user reaches the socket at all.
        QVERIFY(setMode(diary.folder(), 0777));
        QVERIFY(setMode(first.socketPath(), 0777));

        OtherUser other;
        other.askAt(first.socketPath());
        QTRY_VERIFY(other.exitCode().has_value());
        QCOMPARE(*other.exitCode(), 0);
        QCOMPARE(asked.count(), 0);

        SingleInstance second(diary.folder());
        QVERIFY(second.askRunningCopyToFront());
        QVERIFY(asked.wait());
        QCOMPARE(asked.count(), 1);
    }

    void claimLetGo_canBeTakenAgain() {
        TestDiary diary(false);
        {
            SingleInstance first(diary.folder());
            QVERIFY(first.isFirst());
        }
        SingleInstance next(diary.folder());
        QVERIFY(next.isFirst());
    }

    void secondStart_endsWithoutWriting_killedCopyDoesNotBlock() {
        RunnableFolder folder;
        QProcess& first = folder.start();
        QVERIFY(waitForClaim(first));
        const QByteArray diaryBefore = fileState(folder.diary().databasePath());

        QProcess& second = folder.start();
        QVERIFY(second.waitForFinished(kStartTimeoutMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(fileState(folder.diary().databasePath()), diaryBefore);
        QCOMPARE(first.state(), QProcess::Running);

        // A copy killed outright leaves its lock file behind, and the next start claims the folder all the same.
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(kStartTimeoutMs));
        QProcess& third = folder.start();
        QVERIFY(waitForClaim(third));
    }

    // No core file, and a diary that others could read is made the owner's alone.
    void runningProgram_writesNoCoreFile_keepsTheDiaryToItsOwner() {
        RunnableFolder folder;
        QVERIFY(QFile::setPermissions(folder.diary().databasePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QProcess& program = folder.start();
        QVERIFY(waitForClaim(program));
        QTRY_COMPARE(QFileInfo(folder.diary().databasePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                     QFile::Permissions());
        QFile limits(QStringLiteral("/proc/%1/limits").arg(program.processId()));
        QVERIFY(limits.open(QIODevice::ReadOnly));
        const QByteArray text = limits.readAll();
        QVERIFY2(text.contains(QByteArray("Max core file size        0                    0")), text.constData());
    }

    // A backup that an older version left readable by others is made the owner's alone when the program starts.
    void olderBackupReadableByOthers_isMadeOwnerOnlyAtStart() {
        RunnableFolder folder;
        const QString backup = ProgramFolder(folder.diary().folder()).backupFile();
        QVERIFY(QFile::copy(folder.diary().databasePath(), backup));
        QVERIFY(setMode(backup, 0644));
        QProcess& program = folder.start();
        QVERIFY(waitForClaim(program));
        QTRY_COMPARE(QFileInfo(backup).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(QFileInfo(backup).permissions() & (QFile::ReadOwner | QFile::WriteOwner),
                 QFile::ReadOwner | QFile::WriteOwner);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
