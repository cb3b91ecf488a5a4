// SPDX-License-Identifier: GPL-3.0-or-later
// Two installations whose sync folders two real Syncthing instances carry between them over 127.0.0.1: entries,
// deletions and a password change travel as they do between two computers.
#include "SyncTestBed.h"
#include "SyncthingInstance.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>
#include <functional>

namespace {
// Both instances are configured with this one id. Syncthing matches shared folders by id and not
// by path, so the two different sync folders count as one, and rescan() has to name the same id.
const QString kFolderId = QStringLiteral("korvanis-gunluk");
// Unusual ports, so that a Syncthing the machine runs anyway is not in the way.
const SyncthingInstance::Ports kPorts[] = {{22101, 8391}, {22102, 8392}};
// How long Syncthing may take to start, connect and carry a change on a loaded machine.
constexpr int kCarryTimeoutMs = 60000;
constexpr int kPollMs = 250;

// Binds the port and lets it go again when `server` leaves the scope, so the answer holds for that
// moment only.
bool isFree(quint16 port) {
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, port);
}

// Asks `done` before it looks at the clock: a condition that holds already costs no wait, and one
// more ask follows the last wait. `done` is called once a round and not again after it has said
// true, so it may have side effects such as running a pass.
bool waitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(kCarryTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // qWait keeps the event loop of this process running between two asks; a plain sleep would
        // hold up whatever depends on it.
        QTest::qWait(kPollMs);
    }
    return true;
}

// An entry as the bed lists it. The tests expect the same date and time on each one, so the text
// alone tells entries apart, and each test saves a text of its own.
QString shown(const QString& text) {
    return QStringLiteral("07.05.2006 14:05:09 ") + text;
}
} // namespace

class SyncThroughSyncthingTest final : public QObject {
    Q_OBJECT

private slots:
    // A skip or a failure here keeps the test functions from running, so they may count on two
    // instances that are started and connected.
    void initTestCase() {
        if (SyncthingInstance::program().isEmpty())
            QSKIP("syncthing is not installed (apt-get install syncthing): nothing can carry the sync folders");
        // The guard needs a name: a discarded return value would be destroyed at once, before
        // anything could fail.
        const auto tell = tellSyncthingOnFailure();
        for (const SyncthingInstance::Ports& ports : kPorts)
            for (const quint16 port : {ports.sync, ports.gui}) {
                const QString taken = QStringLiteral("port %1 on 127.0.0.1 is taken (another run of this test?)");
                QVERIFY2(isFree(port), qPrintable(taken.arg(port)));
            }
        bed_ = std::make_unique<SyncTestBed>(2, false);
        QString problem;
        // Both instances must exist before the next loop, where each is configured with the other:
        // at index 0, instance(1 - 0) is dereferenced already.
        for (int index = 0; index < 2; ++index) {
            instances_[index] =
                std::make_unique<SyncthingInstance>(QStringLiteral("syncthing %1").arg(index), kPorts[index]);
            QVERIFY2(instances_[index]->generate(&problem), qPrintable(problem));
        }
        for (int index = 0; index < 2; ++index) {
            QVERIFY2(instance(index).configure(instance(1 - index), kFolderId, bed_->syncFolder(index), &problem),
                     qPrintable(problem));
            QVERIFY2(instance(index).start(&problem), qPrintable(problem));
        }
        // A successful start() does not yet mean that the REST port answers. Waiting for that
        // separately lets the failure message tell a dead instance from two that do not find each
        // other.
        QVERIFY2(waitUntil([this] { return instance(0).answers() && instance(1).answers(); }),
                 "the Syncthing instances do not answer on their REST ports");
        QVERIFY2(waitUntil([this] {
                     return instance(0).isConnectedTo(instance(1)) && instance(1).isConnectedTo(instance(0));
                 }),
                 "the Syncthing instances did not connect to each other");
    }

    // Qt Test calls this after a failed initTestCase() too, when a pointer may still be empty;
    // reset() on an empty pointer does nothing.
    void cleanupTestCase() {
        for (std::unique_ptr<SyncthingInstance>& syncthing : instances_)
            syncthing.reset();
    }

    // Runs first, as Qt Test goes by the order of declaration: the bed is shared, and the
    // comparison with a list of one entry needs diaries that were empty before.
    void entrySavedOnOne_appearsOnTheOther() {
        const auto tell = tellSyncthingOnFailure();
        const QString text = QStringLiteral("Syncthing getirdi: çığ, ölçü, İğdır. 🌧");
        bed_->save(0, text);
        QCOMPARE(bed_->pass(0).sent, 1);
        // Has Syncthing look at the folder now instead of whenever it would notice the change
        // itself.
        instance(0).rescan(kFolderId);
        qint64 received = 0;
        // Adds up what the passes received and stops at the first pass that brought anything; the
        // check below then rules out a larger number.
        QVERIFY2(passUntil(1, [&](const SyncOutcome& outcome) { return (received += outcome.received) > 0; }),
                 "the entry did not arrive");
        QCOMPARE(received, 1);
        QCOMPARE(bed_->entries(1), QStringList{shown(text)});
        QCOMPARE(bed_->entries(1), bed_->entries(0));
    }

    void deletionOnTheOther_travelsBack() {
        const auto tell = tellSyncthingOnFailure();
        const QString text = QStringLiteral("ikinci bilgisayarda silinecek");
        bed_->save(0, text);
        bed_->pass(0);
        instance(0).rescan(kFolderId);
        // Waits for this very text, since the entry of the test before is still in both diaries.
        QVERIFY2(passUntil(1, [&](const SyncOutcome&) { return bed_->entries(1).contains(shown(text)); }),
                 "the entry to delete did not arrive");

        QVERIFY(bed_->remove(1, text));
        bed_->pass(1);
        instance(1).rescan(kFolderId);
        qint64 deleted = 0;
        QVERIFY2(passUntil(0, [&](const SyncOutcome& outcome) { return (deleted += outcome.deleted) > 0; }),
                 "the deletion did not arrive");
        QCOMPARE(deleted, 1);
        QVERIFY(!bed_->entries(0).contains(shown(text)));
        QCOMPARE(bed_->entries(0), bed_->entries(1));
    }

    void passwordChangedOnOne_isToldOnTheOther() {
        const auto tell = tellSyncthingOnFailure();
        // Nothing has been changed yet, so a flag seen further down comes from the change made
        // here.
        QVERIFY(!bed_->pass(1).passwordChangedElsewhere);
        // The bed takes over the key that changePassword() returns, so the next pass of
        // installation 0 works with the new one.
        bed_->setKey(0, bed_->database(0).changePassword(*bed_->keyOf(0), QStringLiteral("yeni parola")));
        QVERIFY(!bed_->pass(0).passwordChangedElsewhere);
        instance(0).rescan(kFolderId);
        QVERIFY2(passUntil(1, [](const SyncOutcome& outcome) { return outcome.passwordChangedElsewhere; }),
                 "the password change was not told");
    }

private:
    // Valid only once initTestCase() has created the instances; before that it would dereference
    // an empty pointer.
    SyncthingInstance& instance(int index) { return *instances_[index]; }

    // Runs passes of installation `index` until `arrived` holds after one, while Syncthing carries the folders.
    bool passUntil(int index, const std::function<bool(const SyncOutcome&)>& arrived) {
        // The pass runs inside the condition, so `arrived` sees each outcome exactly once and can
        // add up counts over the passes.
        return waitUntil([&] { return arrived(bed_->pass(index)); });
    }

    // Prints what both instances said since the last failure when the test function that holds it fails, so a failure
    // can be understood.
    QScopeGuard<std::function<void()>> tellSyncthingOnFailure() {
        // The guard acts when the test function returns, early returns of the QVERIFY macros
        // included, so the result is known by then. Wrapping the lambda in std::function gives it
        // a type that the signature can name.
        return qScopeGuard(std::function<void()>([this] {
            if (!QTest::currentTestFailed())
                return;
            for (std::unique_ptr<SyncthingInstance>& syncthing : instances_)
                if (syncthing)
                    qInfo().noquote() << syncthing->takeOutput();
        }));
    }

    // Declared before the instances and so destroyed after them: they were configured with folders
    // that the bed gave out.
    std::unique_ptr<SyncTestBed> bed_;
    std::unique_ptr<SyncthingInstance> instances_[2];
};

QTEST_GUILESS_MAIN(SyncThroughSyncthingTest)
#include "tst_SyncThroughSyncthing.moc"
