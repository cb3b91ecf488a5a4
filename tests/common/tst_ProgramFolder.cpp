// SPDX-License-Identifier: GPL-3.0-or-later
// Where a start keeps its diary: beside the program when DATA.MDB lies there (portable), otherwise in the user's own
// owner-only folder laid with the package's empty diary (installed); a folder that cannot be the user's is refused
// with a message and nothing is written.
#include "ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kEmptyDiary = QByteArrayLiteral("the package's empty diary");

unsigned modeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name under `folder` with its mode and, for a file, its bytes: what a start that writes nothing leaves as it
// was.
QStringList stateOf(const QString& folder) {
    QStringList state;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        state << QStringLiteral("%1 %2 %3").arg(path).arg(modeOf(path), 0, 8).arg(QString::fromLatin1(contents(path)));
    }
    state.sort();
    return state;
}
} // namespace

// A temporary root with an installed program (usr/bin without DATA.MDB, usr/share/turvuk with the empty diary), a
// portable folder, and a home for the user.
class TestProgramFolder final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        const QDir root(root_->path());
        QVERIFY(root.mkpath(QStringLiteral("usr/bin")) && root.mkpath(QStringLiteral("usr/share/turvuk")));
        QVERIFY(root.mkpath(QStringLiteral("usb/turvuk")) && root.mkpath(QStringLiteral("home/ali")));
        QVERIFY(write(root.filePath(QStringLiteral("usr/share/turvuk/empty-diary.mdb")), kEmptyDiary));
        QVERIFY(write(root.filePath(QStringLiteral("usb/turvuk/DATA.MDB")), "a portable diary"));
    }

    void diaryBesideTheProgram_isPortable_andTouchesNoHome() {
        const QString usb = path("usb/turvuk");
        // Even with the package's share folder beside it, a folder that holds DATA.MDB keeps it.
        QVERIFY(QDir(path("usb")).mkpath(QStringLiteral("share/turvuk")));
        QVERIFY(QFile::copy(path("usr/share/turvuk/empty-diary.mdb"), path("usb/share/turvuk/empty-diary.mdb")));
        const ProgramFolderChoice choice = ProgramFolder::choose(usb, user("home/ali"));
        QVERIFY(choice.folder);
        QVERIFY(choice.folder->isPortable());
        QCOMPARE(choice.folder->path(), usb);
        QCOMPARE(choice.folder->introMovie(), usb + QStringLiteral("/d_1.zrv"));
        QCOMPARE(contents(choice.folder->diaryFile()), QByteArray("a portable diary"));
        QVERIFY(QDir(path("home/ali")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // A portable folder whose DATA.MDB went missing stays the folder it was; the store reports the missing diary.
    void noDiaryAndNoPackage_staysPortable() {
        QVERIFY(QFile::remove(path("usb/turvuk/DATA.MDB")));
        const ProgramFolderChoice choice = ProgramFolder::choose(path("usb/turvuk"), user("home/ali"));
        QVERIFY(choice.folder);
        QVERIFY(choice.folder->isPortable());
        QVERIFY(!QFile::exists(choice.folder->diaryFile()));
        QVERIFY(QDir(path("home/ali")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void installedFirstStart_laysTheEmptyDiaryInAnOwnerOnlyFolder() {
        const ProgramFolderChoice choice = ProgramFolder::choose(path("usr/bin"), user("home/ali"));
        QVERIFY2(choice.folder, qPrintable(choice.refusal));
        const QString folder = path("home/ali/.local/share/turvuk");
        QCOMPARE(choice.folder->path(), folder);
        QVERIFY(!choice.folder->isPortable());
        QCOMPARE(choice.folder->shareFolder(), path("usr/share/turvuk"));
        QCOMPARE(choice.folder->introMovie(), path("usr/share/turvuk/d_1.zrv"));
        QCOMPARE(choice.folder->creditsMovie(), path("usr/share/turvuk/H1_.zrv"));
        QCOMPARE(choice.folder->backupFile(), folder + QStringLiteral("/data.zrv"));
        QCOMPARE(choice.folder->lockFile(), folder + QStringLiteral("/turvuk.lock"));
        QCOMPARE(modeOf(folder), 0700u);
        QCOMPARE(modeOf(path("home/ali/.local/share")), 0700u);
        QCOMPARE(contents(choice.folder->diaryFile()), kEmptyDiary);
        QCOMPARE(modeOf(choice.folder->diaryFile()), 0600u);
        // Only the diary: the temporary copy it was laid through is gone.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("DATA.MDB")});
        QVERIFY(!choice.folder->holds(path("usb/turvuk/DATA.MDB")));
        QVERIFY(choice.folder->holds(choice.folder->diaryFile()));
        QVERIFY(choice.folder->holds(choice.folder->introMovie()));
    }

    void laterStart_keepsTheDiary_andMakesItsFolderOwnerOnly() {
        const QString folder = path("home/ali/.local/share/turvuk");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
        QVERIFY(write(folder + QStringLiteral("/DATA.MDB"), "a diary in use"));
        const ProgramFolderChoice choice = ProgramFolder::choose(path("usr/bin"), user("home/ali"));
        QVERIFY2(choice.folder, qPrintable(choice.refusal));
        QCOMPARE(contents(choice.folder->diaryFile()), QByteArray("a diary in use"));
        QCOMPARE(modeOf(folder), 0700u);
    }

    void dataHome_isTakenWhenAbsolute_data() {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QString() << "home/ali/.local/share/turvuk";
        QTest::newRow("absolute") << "ROOT/data"
                                  << "data/turvuk";
        QTest::newRow("relative, ignored") << "data"
                                           << "home/ali/.local/share/turvuk";
    }
    void dataHome_isTakenWhenAbsolute() {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        DiaryUser ali = user("home/ali");
        ali.dataHome = dataHome.replace(QStringLiteral("ROOT"), root_->path());
        const ProgramFolderChoice choice = ProgramFolder::choose(path("usr/bin"), ali);
        QVERIFY2(choice.folder, qPrintable(choice.refusal));
        QCOMPARE(choice.folder->path(), path(expected.toUtf8().constData()));
        QCOMPARE(contents(choice.folder->diaryFile()), kEmptyDiary);
    }

    void twoUsers_getTwoDiaries() {
        const ProgramFolderChoice ali = ProgramFolder::choose(path("usr/bin"), user("home/ali"));
        QVERIFY(QDir(path("home")).mkpath(QStringLiteral("veli")));
        const ProgramFolderChoice veli = ProgramFolder::choose(path("usr/bin"), user("home/veli"));
        QVERIFY(ali.folder && veli.folder);
        QVERIFY(ali.folder->diaryFile() != veli.folder->diaryFile());
        QVERIFY(ali.folder->lockFile() != veli.folder->lockFile());
        QVERIFY(write(ali.folder->diaryFile(), "Ali's entries"));
        QCOMPARE(contents(veli.folder->diaryFile()), kEmptyDiary);
    }

    // Each bad state of the user's folder: refused with a message that names the folder, and nothing written.
    void badFolder_isRefused_nothingWritten_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("told");
        QTest::newRow("a link to a folder elsewhere") << "link"
                                                      << "bağlantı";
        QTest::newRow("a file") << "file"
                                << "bir klasör değil";
        QTest::newRow("someone else's") << "foreign"
                                        << "başka bir kullanıcıya ait";
        QTest::newRow("read-only") << "read-only"
                                   << "yazılamıyor";
    }
    void badFolder_isRefused_nothingWritten() {
        QFETCH(QString, state);
        QFETCH(QString, told);
        const QString folder = path("home/ali/.local/share/turvuk");
        QVERIFY(QDir().mkpath(path("home/ali/.local/share")) && QDir().mkpath(path("elsewhere")));
        DiaryUser ali = user("home/ali");
        if (state == QStringLiteral("link"))
            QVERIFY(QFile::link(path("elsewhere"), folder));
        else if (state == QStringLiteral("file"))
            QVERIFY(write(folder, "a file"));
        else
            QVERIFY(QDir().mkdir(folder));
        if (state == QStringLiteral("foreign"))
            ali.id += 1;
        if (state == QStringLiteral("read-only"))
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QStringList before = stateOf(root_->path());

        const ProgramFolderChoice choice = ProgramFolder::choose(path("usr/bin"), ali);
        QVERIFY(!choice.folder);
        QVERIFY2(choice.refusal.contains(told), qPrintable(choice.refusal));
        QVERIFY2(choice.refusal.contains(folder), qPrintable(choice.refusal));
        QVERIFY(choice.refusal.contains(QStringLiteral("Hiçbir şey yazılmadı.")));
        QCOMPARE(stateOf(root_->path()), before);
    }

    // An empty diary that cannot be read whole is never laid: a diary cut short would open as a damaged one.
    void unreadableEmptyDiary_isRefused_noDiaryLaid() {
        QVERIFY(write(path("usr/share/turvuk/empty-diary.mdb"), QByteArray()));
        const ProgramFolderChoice choice = ProgramFolder::choose(path("usr/bin"), user("home/ali"));
        QVERIFY(!choice.folder);
        QVERIFY2(choice.refusal.contains(QStringLiteral("okunamadı")), qPrintable(choice.refusal));
        QCOMPARE(QDir(path("home/ali/.local/share/turvuk"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void noHome_isRefused() {
        DiaryUser nobody = user("home/ali");
        nobody.home.clear();
        const ProgramFolderChoice choice = ProgramFolder::choose(path("usr/bin"), nobody);
        QVERIFY(!choice.folder);
        QVERIFY2(choice.refusal.contains(QStringLiteral("Ev klasörünüz bulunamadı")), qPrintable(choice.refusal));
    }

private:
    QString path(const char* relative) const { return QDir(root_->path()).filePath(QString::fromUtf8(relative)); }
    DiaryUser user(const char* home) const { return {path(home), QString(), ::geteuid()}; }

    std::unique_ptr<QTemporaryDir> root_;
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_ProgramFolder.moc"
