// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave while a new password is set with the recovery key is the diary with its old
// password or with the new one, every entry, the draft and the settings opening with it, and the recovery key opens
// the diary key of that state.
#include "CrashExplorer.h"
#include "CrashStore.h"
#include "DiaryDraft.h"
#include "DiaryFiles.h"
#include "DiaryRecovery.h"
#include "DiarySettings.h"
#include "RecoveryKey.h"
#include "TestDiary.h"

#include <QtTest>
#include <stdexcept>

namespace {
const QString kPassword = QStringLiteral("Unutulan şifre");
const QString kNewPassword = QStringLiteral("Yeni şifre 2024");

QString firstOf(const QStringList& violations) {
    return violations.mid(0, 3).join(QStringLiteral("\n"));
}

// From a crash state, the recovery key opens a key under which every entry opens (the reader has checked that each
// opens with the password's key), and the next backup goes through.
CrashFollowUp recoveryKeyStillOpens(const QString& shownKey) {
    return [shownKey](const QString& folder) {
        const DiaryDatabase database = DiaryDatabase::inFolder(folder);
        const DiaryKeyPtr key = DiaryRecovery(database.path()).openDiaryKey(*RecoveryKey::parse(shownKey));
        const std::vector<EntrySummary> entries = database.listEntries();
        if (entries.empty())
            throw std::runtime_error("no entry left to open with the recovery key");
        for (const EntrySummary& entry : entries)
            CrashStore::openEntry(*key, database.fetchEntry(entry.number));
        DiaryFiles::takeBackup(folder);
    };
}
} // namespace

class TestRecoveryCrashStates final : public QObject {
    Q_OBJECT
private slots:
    void reset_leavesTheOldOrTheNewPassword_andTheRecoveryKeyOpensEither() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const DiaryDatabase database = diary.database();
        database.addPasswordRecord(CrashStore::passwordRecord(kPassword, *key));
        CrashStore::saveEntry(database, *key, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"),
                              QStringLiteral("Sevgili günlük, ığdır şişli ÿ 🙂"));
        QString longText;
        for (int line = 0; line < 120; ++line)
            longText += QStringLiteral("%1. satır: sayfalara taşan uzun bir yazı.\n").arg(line);
        CrashStore::saveEntry(database, *key, QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"), longText);
        DiaryDraft::write(database, *key, QStringLiteral("Yarım kalan yazı"));
        DiarySettings::write(database, *key, QStringLiteral("KILIT_DAKIKA"), QStringLiteral("25"));
        const QString shownKey = RecoveryKey::format(DiaryRecovery(database.path()).makeKey(*key));

        CrashExplorer explorer({kPassword, kNewPassword});
        CrashRun run{QStringLiteral("reset"), {shownKey, kNewPassword}};
        run.followUp = recoveryKeyStillOpens(shownKey);
        const CrashReport report = explorer.explore(diary.folder(), run);
        qInfo("%s", qPrintable(report.summary(QStringLiteral("reset with the recovery key"))));
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(report.marks, QStringList{QStringLiteral("password reset")});
        QVERIFY(report.followedUp > 1);
        DiaryContents expected = report.milestones[0];
        QCOMPARE(expected.password, kPassword);
        QCOMPARE(expected.entries.size(), 2u);
        QCOMPARE(expected.draft, std::optional(QStringLiteral("Yarım kalan yazı")));
        QCOMPARE(expected.settings.size(), 1u);
        expected.password = kNewPassword;
        QCOMPARE(report.milestones[1], expected);
    }
};

QTEST_GUILESS_MAIN(TestRecoveryCrashStates)
#include "tst_RecoveryCrashStates.moc"
