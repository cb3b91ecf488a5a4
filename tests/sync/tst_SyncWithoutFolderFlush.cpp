// SPDX-License-Identifier: GPL-3.0-or-later
// Sync on a file system whose folders cannot be flushed (SMB/CIFS, sshfs, many FUSE mounts): each installation's
// passes run in a child with a preloaded library that makes fsync of a folder fail with EINVAL.
#include "SyncPassInChild.h"
#include "SyncTestBed.h"

#include <QDirIterator>
#include <QTest>

namespace {
int filesIn(const QString& folder) {
    int count = 0;
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();
         files.next())
        ++count;
    return count;
}
} // namespace

class tst_SyncWithoutFolderFlush : public QObject {
    Q_OBJECT

private slots:
    void entriesTravel_andAPassWithNothingNewWritesNoFile() {
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("Birinci bilgisayarda"));
        bed.save(1, QStringLiteral("İkinci bilgisayarda"));
        // The sync folder lies on the share; the program folders on a local disk.
        Preload share{QStringLiteral(NO_FOLDER_FLUSH), {}};
        share.settings.insert(QStringLiteral("TURVUK_NO_FOLDER_FLUSH_UNDER"), bed.syncFolder(0));
        const auto passes = [&](int index) {
            const ChildPasses run = passInChild(bed, index, 1, share);
            if (!run.ended)
                qWarning("%s", qPrintable(run.problem));
            return run;
        };
        for (int round = 0; round < 2; ++round)
            for (int index = 0; index < bed.count(); ++index)
                QVERIFY(passes(index).ended);
        QCOMPARE(bed.entries(0).size(), 2);
        QCOMPARE(bed.entries(1), bed.entries(0));

        const int files = filesIn(bed.syncFolder(0));
        for (int index = 0; index < bed.count(); ++index) {
            const ChildPasses again = passes(index);
            QVERIFY(again.ended);
            QCOMPARE(again.sent + again.received, 0);
        }
        QCOMPARE(filesIn(bed.syncFolder(0)), files);
    }
};

QTEST_GUILESS_MAIN(tst_SyncWithoutFolderFlush)
#include "tst_SyncWithoutFolderFlush.moc"
