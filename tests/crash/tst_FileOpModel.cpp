// SPDX-License-Identifier: GPL-3.0-or-later
// The persistence model behind the crash states, on hand-written records: what a flush protects is in every state,
// what it does not may be lost, kept or torn; and a record the model cannot follow is refused.
#include "CrashStates.h"
#include "FileOpLog.h"

#include <QtTest>
#include <set>
#include <stdexcept>

namespace {
// A name that is gone must stay distinct from an empty file, because the torn-write row expects ""
// as a real content.
const QByteArray kAbsent = QByteArrayLiteral("(absent)");

// The header carries the byte count and the payload follows raw with no newline of its own, so the
// next record starts right after it: write(3, 0, "new") gives "write 3 0 3", a newline, then
// "new".
QByteArray write(int fd, int offset, const QByteArray& bytes) {
    return "write " + QByteArray::number(fd) + ' ' + QByteArray::number(offset) + ' ' +
           QByteArray::number(bytes.size()) + '\n' + bytes;
}

// The folder holds a.txt with "old content" and j.txt.
FolderState initial() {
    FolderState state;
    // Names and contents are separate maps joined by a number, so a name can move or vanish
    // without its bytes being touched.
    state.names = {{QStringLiteral("a.txt"), 0}, {QStringLiteral("j.txt"), 1}};
    state.contents = {{0, QByteArrayLiteral("old content")}, {1, QByteArrayLiteral("journal")}};
    return state;
}

// What `name` holds in each distinct state after the last operation of `log`.
std::set<QByteArray> finalContents(const QByteArray& log, const QString& name) {
    const FileOpLog record = FileOpLog::parse(log, initial());
    const CrashStates states(record);
    std::set<QByteArray> seen;
    states.forEach(1, [&](const CrashState& state) {
        // Earlier crash points are skipped: before a flush has run, the old content is still
        // possible and would hide what the flush guarantees.
        if (state.point != int(record.ops.size()))
            return;
        const auto files = state.files.files();
        const auto found = files.find(name);
        seen.insert(found == files.end() ? kAbsent : found->second);
    });
    return seen;
}

const QByteArray kOpenA = "open 3 - 0\na.txt\n";
// Opened with c because a.tmp is not in initial(), and a plain open of a missing name is refused.
// The fsync comes before any rename, so only the name remains in doubt.
const QByteArray kNewTemp = "open 4 c 0\na.tmp\n" + write(4, 0, "new content") + "fsync 4\nclose 4\n";
const QByteArray kFlushFolder = "open 5 - 1\n.\nfsync 5\nclose 5\n";
// Two sectors of 512 bytes, the smallest whole-sector write that can be torn between sectors.
const QByteArray kTornSource = QByteArray(1024, 'y');
} // namespace

class TestFileOpModel final : public QObject {
    Q_OBJECT
private slots:
    void finalStates_keepTheFlushedAndMayLoseTheRest_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<QByteArray>>("possible");

        // Three bytes at offset 0 replace "old" and leave " content", hence "new content".
        QTest::newRow("write, flushed") << kOpenA + write(3, 0, "new") + "fdatasync 3\n"
                                        << "a.txt" << QList<QByteArray>{"new content"};
        QTest::newRow("write, unflushed")
            << kOpenA + write(3, 0, "new") << "a.txt" << QList<QByteArray>{"old content", "new content"};
        // The flush goes to descriptor 4, which is j.txt, so the write through descriptor 3 stays
        // pending.
        QTest::newRow("flush of another file") << kOpenA + write(3, 0, "new") + "open 4 - 0\nj.txt\nfsync 4\n"
                                               << "a.txt" << QList<QByteArray>{"old content", "new content"};
        // Four outcomes: truncated with the write lost, written whole, first sector written with
        // the second reading as zeros, or even the truncation lost.
        QTest::newRow("write, torn after a sector")
            << "open 3 t 0\na.txt\n" + write(3, 0, kTornSource) << "a.txt"
            << QList<QByteArray>{"", QByteArray(1024, 'y'), QByteArray(512, 'y') + QByteArray(512, '\0'),
                                 "old content"};
        QTest::newRow("rename over, folder flushed")
            << kNewTemp + "rename\na.tmp\na.txt\n" + kFlushFolder << "a.txt" << QList<QByteArray>{"new content"};
        // Either name target is complete, since the new bytes were flushed before the rename;
        // a.txt is never absent or empty.
        QTest::newRow("rename over, folder not flushed") << kNewTemp + "rename\na.tmp\na.txt\n"
                                                         << "a.txt" << QList<QByteArray>{"old content", "new content"};
        // Flushing sub protects the names inside sub, not the rename in the folder above it.
        QTest::newRow("rename, then the folder of another file flushed")
            << kNewTemp + "rename\na.tmp\na.txt\nmkdir\nsub\nopen 5 - 1\nsub\nfsync 5\n"
            << "a.txt" << QList<QByteArray>{"old content", "new content"};
        // An fsync of the file protects its bytes but not its entry in the folder, so the whole
        // file may still be missing.
        QTest::newRow("new file, its content flushed but not its name")
            << kNewTemp << "a.tmp" << QList<QByteArray>{kAbsent, "new content"};
        QTest::newRow("unlink, folder not flushed")
            << QByteArray("unlink\nj.txt\n") << "j.txt" << QList<QByteArray>{"journal", kAbsent};
        QTest::newRow("unlink, folder flushed")
            << "unlink\nj.txt\n" + kFlushFolder << "j.txt" << QList<QByteArray>{kAbsent};
        QTest::newRow("sync flushes everything") << kOpenA + write(3, 0, "new") + "unlink\nj.txt\nsync\n"
                                                 << "j.txt" << QList<QByteArray>{kAbsent};
    }
    void finalStates_keepTheFlushedAndMayLoseTheRest() {
        QFETCH(QByteArray, log);
        QFETCH(QString, name);
        QFETCH(QList<QByteArray>, possible);
        const std::set<QByteArray> seen = finalContents(log, name);
        // Equality is exact: a state the model misses fails as surely as one it invents. The set
        // iterates in sorted order, so the row's list is sorted to match and may be written in any
        // order.
        QCOMPARE(QList<QByteArray>(seen.begin(), seen.end()), [&] {
            std::sort(possible.begin(), possible.end());
            return possible;
        }());
    }

    // A mark counts for the states after it only.
    void marks_countTheCallsReturnedBeforeEachPoint() {
        // Opening adds no operation, so the four are write, mark, write, mark, giving points 0 to
        // 4. Point 2 is the first with "saved 1" behind it, and point 4 the first with both.
        const FileOpLog record = FileOpLog::parse(
            kOpenA + write(3, 0, "new") + "mark saved 1\n" + write(3, 0, "NEW") + "mark saved 2\n", initial());
        std::map<int, int> returnedAt;
        CrashStates(record).forEach(1, [&](const CrashState& state) { returnedAt[state.point] = state.returned; });
        QCOMPARE(returnedAt, (std::map<int, int>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
        QCOMPARE(record.ops[1].text, QStringLiteral("saved 1"));
    }

    void record_theModelCannotFollow_isRefused_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::newRow("write on an unknown descriptor") << write(7, 0, "x");
        QTest::newRow("a file opened that is not there") << QByteArray("open 3 - 0\nmissing.txt\n");
        QTest::newRow("a rename into the folder from outside") << QByteArray("unsupported rename into the folder\n");
        // The header promises 100 bytes and only 5 follow; descriptor 3 is open, so the length
        // alone is what gets it refused.
        QTest::newRow("write cut off") << QByteArray("write 3 0 100\nshort");
    }
    void record_theModelCannotFollow_isRefused() {
        QFETCH(QByteArray, log);
        // The record in front is valid, and parsing alone must throw, before any crash state is
        // built from the log.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FileOpLog::parse(kOpenA + log, initial()));
    }
};

QTEST_GUILESS_MAIN(TestFileOpModel)
#include "tst_FileOpModel.moc"
