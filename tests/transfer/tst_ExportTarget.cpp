// SPDX-License-Identifier: GPL-3.0-or-later
// An export never writes in place of a file the diary uses in its program folder, however the path reaches it;
// any other file, in that folder or elsewhere, may be written.
#include "DiaryExport.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A program folder with the diary, a dictionary, Qt's translation and a folder of the user's own, and a folder
// elsewhere. Paths in the table name them as {program} and {elsewhere}.
class Folders final {
public:
    Folders() {
        const QDir program(diary_.folder());
        if (!program.mkdir(QStringLiteral("dictionaries")) || !program.mkdir(QStringLiteral("translations")) ||
            !program.mkdir(QStringLiteral("notlar")) ||
            !touch(program.filePath(QStringLiteral("dictionaries/tr_TR.dic"))) ||
            !touch(program.filePath(QStringLiteral("translations/qtbase_tr.qm"))))
            qFatal("cannot lay the program folder");
    }

    QString program() const { return diary_.folder(); }
    QString path(QString pattern) const {
        return pattern.replace(QStringLiteral("{program}"), diary_.folder())
            .replace(QStringLiteral("{elsewhere}"), elsewhere_.path());
    }

private:
    static bool touch(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

    TestDiary diary_;
    QTemporaryDir elsewhere_;
};

// The failure number of a refused target, or 0 when the target may be written.
int refusal(const QString& programFolder, const QString& target) {
    try {
        DiaryExport::checkTarget(programFolder, target);
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}
} // namespace

class TestExportTarget final : public QObject {
    Q_OBJECT
private slots:
    void target_isRefusedExactlyWhenTheDiaryUsesIt_data() {
        QTest::addColumn<QString>("target");
        // When given, `link` is made first, a symbolic link to `linkTo`.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<bool>("refused");
        const QString none;
        QTest::newRow("the diary") << "{program}/DATA.MDB" << none << none << true;
        QTest::newRow("the diary in other letters") << "{program}/data.mdb" << none << none << true;
        QTest::newRow("its journal") << "{program}/DATA.MDB-journal" << none << none << true;
        QTest::newRow("its write-ahead log") << "{program}/DATA.MDB-wal" << none << none << true;
        QTest::newRow("its shared-memory index") << "{program}/DATA.MDB-shm" << none << none << true;
        QTest::newRow("the diary's temporary copy") << "{program}/DATA.MDB.tmp-a1B2c3" << none << none << true;
        QTest::newRow("the backup") << "{program}/data.zrv" << none << none << true;
        QTest::newRow("the backup's journal") << "{program}/data.zrv-journal" << none << none << true;
        QTest::newRow("the backup's temporary copy") << "{program}/data.zrv.tmp-Xy9zQ0" << none << none << true;
        QTest::newRow("the intro movie") << "{program}/d_1.zrv" << none << none << true;
        QTest::newRow("the credits movie") << "{program}/H1_.zrv" << none << none << true;
        QTest::newRow("the lock file") << "{program}/turvuk.lock" << none << none << true;
        QTest::newRow("the program") << "{program}/turvuk" << none << none << true;
        QTest::newRow("the dictionary") << "{program}/dictionaries/tr_TR.dic" << none << none << true;
        QTest::newRow("a new file among the dictionaries") << "{program}/dictionaries/yeni.txt" << none << none << true;
        QTest::newRow("Qt's translation") << "{program}/translations/qtbase_tr.qm" << none << none << true;
        QTest::newRow("the diary's log through ..") << "{program}/notlar/../DATA.MDB-wal" << none << none << true;
        QTest::newRow("a link elsewhere to the diary") << "{elsewhere}/bağ.txt"
                                                       << "{elsewhere}/bağ.txt"
                                                       << "{program}/DATA.MDB" << true;
        QTest::newRow("a link to the lock file not made yet") << "{elsewhere}/kilit.txt"
                                                              << "{elsewhere}/kilit.txt"
                                                              << "{program}/turvuk.lock" << true;
        QTest::newRow("the backup through a link to the folder") << "{elsewhere}/klasör/data.zrv"
                                                                 << "{elsewhere}/klasör"
                                                                 << "{program}" << true;
        QTest::newRow("the dictionary through a link to its folder") << "{elsewhere}/sözlük/tr_TR.dic"
                                                                     << "{elsewhere}/sözlük"
                                                                     << "{program}/dictionaries" << true;
        QTest::newRow("a text file beside them") << "{program}/günlük.txt" << none << none << false;
        QTest::newRow("a name that only starts like the diary's") << "{program}/DATA.MDB.txt" << none << none << false;
        QTest::newRow("a file named like the diary in a folder of one's own")
            << "{program}/notlar/DATA.MDB" << none << none << false;
        QTest::newRow("a file named like the diary elsewhere") << "{elsewhere}/DATA.MDB" << none << none << false;
        QTest::newRow("a file named like the program elsewhere") << "{elsewhere}/turvuk" << none << none << false;
    }

    void target_isRefusedExactlyWhenTheDiaryUsesIt() {
        QFETCH(QString, target);
        QFETCH(QString, link);
        QFETCH(QString, linkTo);
        QFETCH(bool, refused);
        const Folders folders;
        if (!link.isEmpty())
            QVERIFY(QFile::link(folders.path(linkTo), folders.path(link)));
        QCOMPARE(refusal(folders.program(), folders.path(target)), refused ? FailureNumber::kProgramFile : 0);
    }
};

QTEST_GUILESS_MAIN(TestExportTarget)
#include "tst_ExportTarget.moc"
