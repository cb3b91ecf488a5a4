// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per program folder: a second start brings the first to the front and ends without writing;
// a copy that was killed leaves nothing that blocks the next start; the program writes no core file.
#include "ProgramFolder.h"
#include "SingleInstance.h"
#include "TestDiary.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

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
};

QTEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
