// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave while an automatic copy is taken, the older copies let go by the keeping rules
// and the copy noted in the settings keeps the diary's invariants; at every state the folder of copies holds a whole
// copy, the newest one the rules keep, a copy another diary wrote there untouched and no half copy under a copy's
// name; and from every state the next copy is taken, leaving no temporary file behind.
#include "AutoBackupCopy.h"
#include "AutoBackupSettings.h"
#include "BackupCopies.h"
#include "BackupTestFiles.h"
#include "CrashExplorer.h"
#include "CrashLayout.h"
#include "CrashScenario.h"
#include "CrashStore.h"
#include "Failure.h"
#include "ProgramFolder.h"
#include "TestDiary.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <stdexcept>

namespace {
const QString kPassword = QStringLiteral("Gizli şifre 2006");
const QString kOtherPassword = QStringLiteral("başka günlüğün şifresi");

QDateTime at(int day, int hour) {
    return QDateTime(QDate(2006, 5, day), QTime(hour, 0));
}

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// A program folder with a diary of three entries, its automatic copies of three days kept beside it, and a copy of
// another diary that shares the folder of copies. The rules keep two days: the copy of the fourth day lets go of
// those of the first two.
class DiaryWithCopies final {
public:
    static constexpr KeepPolicy kKeep{2, 0, 0};

    DiaryWithCopies() {
        QDir().mkpath(program());
        QDir().mkpath(copies());
        TestDiary::createDatabase(database().path());
        database().addPasswordRecord(CrashStore::passwordRecord(kPassword, *key_));
        for (const QString& text :
             {QStringLiteral("İlk yazı"), CrashScenario::savedTexts().last(), QStringLiteral("üçüncü yazı")})
            CrashStore::saveEntry(database(), *key_, CrashScenario::kDate, CrashScenario::kTime, text);
        AutoBackupSettings settings;
        settings.on = true;
        settings.folder = copies();
        settings.keep = {30, 0, 0};
        for (int day = 1; day <= 3; ++day)
            settings.written << QFileInfo(AutoBackupCopy::take(request(at(day, 10), settings), *key_).path).fileName();
        settings.lastGoodCopy = at(3, 10);
        settings.keep = kKeep;
        settings.write(database(), *key_);
        layForeignCopy();
    }

    QString root() const { return root_.path(); }
    QString program() const { return CrashLayout::programIn(root()); }
    QString copies() const { return CrashLayout::copiesIn(root()); }
    DiaryDatabase database() const { return DiaryDatabase::inFolder(program()); }
    const DiaryKeyPtr& key() const { return key_; }
    const QString& foreignName() const { return foreignName_; }
    const QByteArray& foreignBytes() const { return foreignBytes_; }

    static CopyRequest request(const QDateTime& moment, const AutoBackupSettings& settings, const QString& root) {
        return {CrashLayout::programIn(root), CrashLayout::copiesIn(root), moment, settings.keep, settings.written};
    }

private:
    CopyRequest request(const QDateTime& moment, const AutoBackupSettings& settings) const {
        return request(moment, settings, root());
    }

    // Named as the first day's copies are, older than every copy of this diary, so the rules would let it go first.
    void layForeignCopy() {
        TestDiary other;
        const DiaryKeyPtr key = DiaryKey::random();
        other.database().addPasswordRecord(CrashStore::passwordRecord(kOtherPassword, *key));
        CrashStore::saveEntry(other.database(), *key, CrashScenario::kDate, CrashScenario::kTime,
                              QStringLiteral("başka günlük"));
        foreignName_ = BackupCopies::nameFor(at(1, 8));
        foreignBytes_ = other.fileBytes();
        BackupTestFiles::write(QDir(copies()).filePath(foreignName_), foreignBytes_);
    }

    QTemporaryDir root_;
    DiaryKeyPtr key_ = DiaryKey::random();
    QString foreignName_;
    QByteArray foreignBytes_;
};

// What the folder of copies must hold at every state, and the next copy taken from there.
class CopiesStayWhole final {
public:
    CopiesStayWhole(const DiaryWithCopies& diary, QString newestKept)
        : key_(diary.key())
        , foreign_(diary.foreignName())
        , foreignBytes_(diary.foreignBytes())
        , newestKept_(std::move(newestKept)) {}

    void operator()(const QString& root) {
        const QString copies = CrashLayout::copiesIn(root);
        requireWholeCopies(copies);
        if (!QFileInfo::exists(QDir(copies).filePath(newestKept_)))
            fail(QStringLiteral("%1, the newest copy the rules keep, is gone").arg(newestKept_));
        const DiaryDatabase database = DiaryDatabase::inFolder(CrashLayout::programIn(root));
        const AutoBackupSettings settings = AutoBackupSettings::read(database, *key_);
        try {
            AutoBackupCopy::take(DiaryWithCopies::request(at(5, 10), settings, root), *key_);
        } catch (const Failure& failure) {
            fail(QStringLiteral("the next copy fails: %1").arg(failure.description()));
        }
        for (const QString& name : QDir(copies).entryList(QDir::Files | QDir::Hidden))
            if (!BackupCopies::momentOf(name))
                fail(QStringLiteral("%1 is left in the folder of copies after the next copy").arg(name));
        requireWholeCopies(copies);
    }

private:
    void requireWholeCopies(const QString& copies) {
        if (BackupTestFiles::read(QDir(copies).filePath(foreign_)) != foreignBytes_)
            fail(QStringLiteral("the other diary's copy was touched"));
        for (const BackupCopy& copy : BackupCopies::list(copies)) {
            if (QFileInfo(copy.path).fileName() == foreign_)
                continue;
            const QTemporaryDir folder;
            BackupTestFiles::write(ProgramFolder(folder.path()).diaryFile(), BackupTestFiles::read(copy.path));
            try {
                reader_.read(folder.path());
            } catch (const std::exception& broken) {
                fail(QStringLiteral("the copy %1 is not whole: %2").arg(copy.path, QString::fromUtf8(broken.what())));
            }
        }
    }

    DiaryKeyPtr key_;
    QString foreign_;
    QByteArray foreignBytes_;
    QString newestKept_;
    DiaryReader reader_{{kPassword}};
};

CrashRun copyRun(const DiaryWithCopies& diary) {
    const auto followUp = std::make_shared<CopiesStayWhole>(diary, BackupCopies::nameFor(at(3, 10)));
    CrashRun run{QStringLiteral("copy"), {CrashStore::hexOf(*diary.key()), at(4, 14).toString(Qt::ISODate)}};
    run.programFolder = CrashLayout::kProgram;
    run.followUp = [followUp](const QString& root) { (*followUp)(root); };
    return run;
}

CrashReport explored(const DiaryWithCopies& diary, const CrashRun& run, const QString& name) {
    CrashReport report = CrashExplorer({kPassword}).explore(diary.root(), run);
    qInfo("%s", qPrintable(report.summary(name)));
    return report;
}
} // namespace

class TestCopyCrashStates final : public QObject {
    Q_OBJECT
private slots:
    void automaticCopy_leavesAWholeCopyAtEveryState_andTheNextCopyGoesThrough() {
        const DiaryWithCopies diary;
        const QString taken = BackupCopies::nameFor(at(4, 14));
        const CrashReport report = explored(diary, copyRun(diary), QStringLiteral("automatic copy"));

        QCOMPARE(report.marks, QStringList({QStringLiteral("copy taken, 2 let go"), QStringLiteral("copy noted")}));
        QCOMPARE(report.milestones[2].settings.at(QStringLiteral("YEDEK_KOPYALARI")),
                 BackupCopies::nameFor(at(3, 10)) + QLatin1Char('\n') + taken);
        QVERIFY2(report.violations.isEmpty(), qPrintable(report.violations.mid(0, 3).join(QLatin1Char('\n'))));
    }

    // The checks are known to work: a copy renamed into place before its bytes reach the disk leaves, in some state,
    // a copy under its name that does not open.
    void automaticCopy_withoutFlushingTheCopy_isCaught() {
        const DiaryWithCopies diary;
        CrashRun run = copyRun(diary);
        run.skipFileFlushUnder = CrashLayout::kCopies + QLatin1Char('/');
        run.maxStates = 1;
        const CrashReport report = explored(diary, run, QStringLiteral("automatic copy without flushing it"));
        QVERIFY(std::any_of(report.violations.begin(), report.violations.end(), [](const QString& violation) {
            return violation.contains(QStringLiteral("is not whole"));
        }));
    }
};

QTEST_GUILESS_MAIN(TestCopyCrashStates)
#include "tst_CopyCrashStates.moc"
