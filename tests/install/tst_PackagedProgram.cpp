// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package's program, unpacked (never installed) into a read-only root and started as a new user would:
// the first password screen comes; after a first password and a saved entry the diary is the user's own, in
// ~/.local/share/turvuk; a restart opens it; a second user gets a second diary; a linked diary folder is refused;
// and nothing is ever written into the install folder. The screens are driven through the real executable by the
// screen driver plugin, with key and mouse events.
#include "DiaryDatabase.h"
#include "Vault.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kProgramTimeoutMs = 180000;
const QString kPassword = QStringLiteral("Paketten ilk şifre 2027");
const QString kEntry = QStringLiteral("Kurulu programdan ilk yazı: ılık bir gün");

const QStringList kLogIn = {QStringLiteral("screen|GirisEkrani"), QStringLiteral("type|GirisEkrani|Text1|") + kPassword,
                            QStringLiteral("click|GirisEkrani|Command1"), QStringLiteral("screen|AnaEkran")};
const QStringList kQuit = {QStringLiteral("click|AnaEkran|Command7"), QStringLiteral("answer|Yes|Çıkma")};

// A first start to the end: the first password, the login, one saved entry and the quit.
QStringList firstStart() {
    return QStringList{QStringLiteral("screen|Sifreilk"),
                       QStringLiteral("type|Sifreilk|Text1|") + kPassword,
                       QStringLiteral("type|Sifreilk|Text2|") + kPassword,
                       QStringLiteral("click|Sifreilk|Command1"),
                       QStringLiteral("answer|Ok|Başarıyla"),
                       QStringLiteral("screen|KurtarmaAnahtari"),
                       QStringLiteral("click|KurtarmaAnahtari|CmdSonra")} +
           kLogIn +
           QStringList{QStringLiteral("type|AnaEkran|YaziAlani|") + kEntry, QStringLiteral("click|AnaEkran|Command1"),
                       QStringLiteral("answer|Yes|Onaylıyormusunuz"),
                       QStringLiteral("label|AnaEkran|LblDurum|Kayıt Başarıyla Eklendi")} +
           kQuit;
}

unsigned modeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

uid_t ownerOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_uid : uid_t(-1);
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(kProgramTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Every name under `folder` with its mode, size and time: what a run that writes nothing there leaves as it was.
QStringList stateOf(const QString& folder) {
    QStringList state;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(info.filePath())
                     .arg(modeOf(info.filePath()), 0, 8)
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    state.sort();
    return state;
}

// The entries' texts in a diary, opened with kPassword.
QStringList textsIn(const QString& diaryFile) {
    const DiaryDatabase database(diaryFile);
    const DiaryKeyPtr key = Vault::openPasswordRecord(database.firstPasswordRecord(), kPassword);
    QStringList texts;
    if (!key)
        return texts;
    database.walkEntriesOldestFirst([&](const Entry& entry) {
        texts << Vault::coz(*key, entry.sealedText, entry.place());
        return true;
    });
    return texts;
}
} // namespace

class TestPackagedProgram final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        // The users the program runs as must reach the root, their homes and the driver.
        QVERIFY(QFile::setPermissions(scratch_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                           QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                           QFile::ExeGroup));
        QVERIFY2(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), QStringLiteral(PACKAGE_FILE), root()}),
                 "cannot unpack " PACKAGE_FILE);
        const QString generic = path("plugins/generic");
        QVERIFY(QDir().mkpath(generic));
        QVERIFY(QFile::copy(QStringLiteral(SCREEN_DRIVER), generic + QStringLiteral("/libscreendriver.so")));
        QVERIFY(run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w,a+rX"), root()}));
        installedBefore_ = stateOf(root());
        QVERIFY(installedBefore_.size() > 10);
        QVERIFY(!QFile::exists(root() + QStringLiteral("/usr/bin/DATA.MDB")));
    }

    void newUser_firstStart_laysTheirOwnDiary_restartOpensIt() {
        const QString home = makeHome("ali", 0);
        QVERIFY(runProgram(home, 0, firstStart(), 0));
        const QString folder = home + QStringLiteral("/.local/share/turvuk");
        const QString diary = folder + QStringLiteral("/DATA.MDB");
        QCOMPARE(modeOf(folder), 0700u);
        QCOMPARE(ownerOf(folder), userId(0));
        QCOMPARE(modeOf(diary), 0600u);
        QCOMPARE(ownerOf(diary), userId(0));
        QCOMPARE(textsIn(diary), QStringList{kEntry});

        QVERIFY(runProgram(home, 0, kLogIn + QStringList{QStringLiteral("count|AnaEkran|List1|1")} + kQuit, 0));
        QCOMPARE(textsIn(diary), QStringList{kEntry});
    }

    void secondUser_getsASecondDiary() {
        const QString first = makeHome("veli", 0);
        QVERIFY(runProgram(first, 0, firstStart(), 0));
        const QString second = makeHome("ayse", 1);
        // The first password screen again: the second user's diary is a new, empty one.
        QVERIFY(runProgram(second, 1, firstStart(), 0));
        const QString firstDiary = first + QStringLiteral("/.local/share/turvuk/DATA.MDB");
        const QString secondDiary = second + QStringLiteral("/.local/share/turvuk/DATA.MDB");
        QCOMPARE(ownerOf(secondDiary), userId(1));
        QCOMPARE(textsIn(firstDiary), QStringList{kEntry});
        QCOMPARE(textsIn(secondDiary), QStringList{kEntry});
        QVERIFY(DiaryDatabase(firstDiary).firstPasswordRecord() != DiaryDatabase(secondDiary).firstPasswordRecord());
    }

    void linkedDiaryFolder_isRefused_nothingWritten() {
        const QString home = makeHome("can", 0);
        const QString elsewhere = home + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.local/share")) && QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, home + QStringLiteral("/.local/share/turvuk")));
        QVERIFY(chownTree(home, 0));
        const QStringList before = stateOf(home);
        QVERIFY(runProgram(home, 0, {QStringLiteral("answer|Ok|bir bağlantı, gerçek bir klasör değil")}, 1));
        QCOMPARE(stateOf(home), before);
    }

    void installFolder_isNeverWritten() { QCOMPARE(stateOf(root()), installedBefore_); }

    // The unpacked root is read-only; made writable again so that the scratch folder can go.
    void cleanupTestCase() { run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), root()}); }

private:
    QString path(const QString& relative) const { return QDir(scratch_.path()).filePath(relative); }
    QString root() const { return path(QStringLiteral("root")); }

    // Run as root, the program runs as users of its own (who cannot write the root either); otherwise as this user.
    static uid_t userId(int user) { return ::geteuid() == 0 ? uid_t(60001 + user) : ::geteuid(); }

    static bool chownTree(const QString& folder, int user) {
        if (::geteuid() != 0)
            return true;
        const QString owner = QStringLiteral("%1:%1").arg(userId(user));
        return run(QStringLiteral("chown"), {QStringLiteral("-hR"), owner, folder});
    }

    QString makeHome(const char* name, int user) const {
        const QString home = path(QStringLiteral("home/") + QString::fromLatin1(name));
        if (!QDir().mkpath(home) || !chownTree(home, user) || ::chmod(QFile::encodeName(home).constData(), 0700) != 0)
            qFatal("cannot make the home %s", qPrintable(home));
        return home;
    }

    // Starts the unpacked program with a fresh environment of `home` and drives it through `steps`; true when every
    // step was done and the program ended with `exitCode`.
    bool runProgram(const QString& home, int user, const QStringList& steps, int exitCode) {
        const QString stepsFile = path(QStringLiteral("steps-%1").arg(++runs_));
        QFile file(stepsFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(steps.join(QLatin1Char('\n')).toUtf8()) < 0)
            return false;
        file.close();
        QFile(stepsFile + QStringLiteral(".log")).open(QIODevice::WriteOnly);
        if (::geteuid() == 0 &&
            ::chown(QFile::encodeName(stepsFile + QStringLiteral(".log")).constData(), userId(user), userId(user)) != 0)
            return false;
        QFile::setPermissions(stepsFile, QFile::ReadOwner | QFile::ReadOther);

        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), path(QStringLiteral("plugins")));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("screendriver:") + stepsFile);
        for (const char* sanitizer : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(sanitizer))
                environment.insert(QString::fromLatin1(sanitizer), qEnvironmentVariable(sanitizer));
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home);
        const uid_t id = userId(user);
        if (::geteuid() == 0)
            program.setChildProcessModifier([id] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
                    ::_exit(5);
            });
        program.start(root() + QStringLiteral("/usr/bin/turvuk"), {});
        const bool ended = program.waitForFinished(kProgramTimeoutMs);
        if (!ended)
            program.kill();
        program.waitForFinished();
        QFile log(stepsFile + QStringLiteral(".log"));
        log.open(QIODevice::ReadOnly);
        const QString told = QString::fromUtf8(log.readAll());
        QStringList expected;
        for (const QString& step : steps)
            expected << QStringLiteral("done ") + step;
        const bool allDone = told.split(QLatin1Char('\n'), Qt::SkipEmptyParts) == expected;
        if (!ended || !allDone || program.exitStatus() != QProcess::NormalExit || program.exitCode() != exitCode)
            qWarning("the program ended with %d, its steps:\n%s\nits output:\n%s", program.exitCode(), qPrintable(told),
                     program.readAll().constData());
        return ended && allDone && program.exitStatus() == QProcess::NormalExit && program.exitCode() == exitCode;
    }

    QTemporaryDir scratch_;
    QStringList installedBefore_;
    int runs_ = 0;
};

QTEST_GUILESS_MAIN(TestPackagedProgram)
#include "tst_PackagedProgram.moc"
