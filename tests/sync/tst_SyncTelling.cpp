// SPDX-License-Identifier: GPL-3.0-or-later
// The status line after sync passes: entries that came and went each time, a lasting state once when it begins.
#include "SyncTelling.h"

#include <QtTest>

// Lets SyncOutcome lists travel through the test data columns. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and before the first column that uses
// the type.
Q_DECLARE_METATYPE(SyncOutcome)

namespace {
const QString kFolder = QStringLiteral("/media/usb/eşitleme");
// Ends with the same path as kFolder, which the tests pass to after(); change one and the other
// must follow.
const QString kMissing = QStringLiteral("Eşitleme klasörü bulunamadı (takılı değil mi?); takılınca eşitleme sürecek, "
                                        "hiçbir şey silinmedi: /media/usb/eşitleme");

// Set aside as the passes name them: a sync file that did not open, and files never read on purpose.
const QString kDamaged = QStringLiteral("ab12/000000000001-0.tvs");
const QString kOtherDamaged = QStringLiteral("cd34/000000000007-1.tvs");
// The reason in brackets is part of the name itself and is expected back unchanged in the list of
// names.
const QString kPipe = QStringLiteral("ab12/000000000002-0.tvs (düzenli bir dosya değil)");
const QString kHuge = QStringLiteral("ab12/000000000003-0.tvs (çok büyük)");
const QString kLinkedFolder = QStringLiteral("ef56 (düzenli bir klasör değil)");
// Carries no reason in brackets, yet is expected among the files left unread: a missing reason
// alone does not mean that a file failed to open.
const QString kStranger = QStringLiteral("ab12/notlar.txt");

// A count of zero leaves its half out of the line: came(1, 0) speaks only of the entry that came,
// came(0, 2) only of the two deleted.
SyncOutcome came(qint64 received, qint64 deleted) {
    SyncOutcome outcome;
    outcome.received = received;
    outcome.deleted = deleted;
    return outcome;
}

SyncOutcome missing() {
    SyncOutcome outcome;
    outcome.folderMissing = true;
    return outcome;
}

SyncOutcome setAside(const QStringList& names) {
    SyncOutcome outcome;
    outcome.setAside = names;
    return outcome;
}

SyncOutcome newer() {
    SyncOutcome outcome;
    outcome.newerFormat = true;
    return outcome;
}

SyncOutcome recoveryKeyLost(SyncRecovery::Lost lost) {
    SyncOutcome outcome;
    outcome.recoveryKeyLost = lost;
    return outcome;
}

SyncOutcome passwordChanged() {
    SyncOutcome outcome;
    outcome.passwordChangedElsewhere = true;
    return outcome;
}
} // namespace

class TestSyncTelling final : public QObject {
    Q_OBJECT
private slots:
    // Each row is a run of passes in order, with exactly one expected line for each, so both lists
    // must be equally long.
    void passes_tellWhatIsNew_data() {
        QTest::addColumn<QList<SyncOutcome>>("outcomes");
        // One line per pass; empty where nothing is told.
        QTest::addColumn<QStringList>("lines");
        // Counts are news and not a state: the second and third pass are told although the pass
        // before them also had something to tell.
        QTest::newRow("entries, every pass")
            << QList{came(3, 1), came(1, 0), came(0, 2)}
            << QStringList{QStringLiteral("Eşitleme: 3 kayıt geldi, 1 kayıt silindi."),
                           QStringLiteral("Eşitleme: 1 kayıt geldi."), QStringLiteral("Eşitleme: 2 kayıt silindi.")};
        QTest::newRow("a quiet pass") << QList{SyncOutcome()} << QStringList{QString()};
        // The third pass finds the folder again. It says nothing itself, but it ends the state, so
        // the fourth pass tells of the missing folder anew.
        QTest::newRow("missing folder, once until it is back") << QList{missing(), missing(), SyncOutcome(), missing()}
                                                               << QStringList{kMissing, QString(), QString(), kMissing};
        const QString one = QStringLiteral("Eşitleme: 1 dosya açılamadı, sonraki eşitlemede yeniden denenecek.");
        // An unchanged list is silent. When a second file joins, the line gives the whole number,
        // 2, not just the one added. The empty list tells nothing but clears the memory, so the
        // same single file is told again on the fifth pass.
        QTest::newRow("files set aside, when they change")
            << QList{setAside({kDamaged}), setAside({kDamaged}), setAside({kOtherDamaged, kDamaged}), setAside({}),
                     setAside({kDamaged})}
            << QStringList{one, QString(),
                           QStringLiteral("Eşitleme: 2 dosya açılamadı, sonraki eşitlemede yeniden denenecek."),
                           QString(), one};
        const QString newerLine =
            QStringLiteral("Eşitleme klasöründe bu sürümün okuyamadığı yeni biçimde dosyalar var: "
                           "programın yeni sürümü onları okur.");
        QTest::newRow("newer format, once while it lasts") << QList{newer(), newer(), SyncOutcome(), newer()}
                                                           << QStringList{newerLine, QString(), QString(), newerLine};
        QTest::newRow("password changed elsewhere, once")
            << QList{passwordChanged(), passwordChanged()}
            << QStringList{QStringLiteral("Günlüğün şifresi başka bir bilgisayarda değiştirildi: bir sonraki girişte "
                                          "yeni şifre sorulacak."),
                           QString()};
        // Two facts of one pass become two sentences in one line, each with its own prefix. The
        // fork is not repeated by the quiet pass that follows.
        SyncOutcome edits;
        edits.edited = 2;
        edits.forked = 1;
        SyncOutcome kept;
        // The text is shown as it stands, after the colon at the end of the line; the 1 in the
        // sentence agrees with the one item in this list.
        kept.keptAsNew = {QStringLiteral("07.05.2006 - 14:05:09")};
        QTest::newRow("edits, a fork told once as it arrives, words kept as a new entry")
            << QList{edits, SyncOutcome(), kept}
            << QStringList{QStringLiteral("Eşitleme: 2 düzeltme geldi. Eşitleme: 1 yazı iki bilgisayarda aynı zamanda "
                                          "düzeltilmiş; hiçbiri kaybolmadı: her bilgisayar aynı hâlini gösteriyor, "
                                          "öteki hâli yazının geçmişinde."),
                           QString(),
                           QStringLiteral("Eşitleme: bu bilgisayarda düzeltilen 1 yazı başka bir bilgisayarda "
                                          "silinmiş; düzeltilen hâli yeni bir kayıt olarak saklandı: 07.05.2006 - "
                                          "14:05:09.")};
        // Told by the one pass that took up the other computer's recovery key.
        QTest::newRow("recovery key made here lost, once")
            << QList{recoveryKeyLost(SyncRecovery::Lost::MadeHere), SyncOutcome()}
            << QStringList{QStringLiteral("Eşitleme: başka bir bilgisayarda daha yeni bir kurtarma anahtarı "
                                          "oluşturuldu; bu bilgisayarda gösterilen kurtarma anahtarı artık günlüğü "
                                          "açmıyor. O bilgisayarda gösterilen anahtarı saklayın ya da \"Kurtarma "
                                          "anahtarı...\" komutuyla yeni bir tane oluşturun."),
                           QString()};
        // The kind of loss picks the sentence: this one only says which key opens the diary now,
        // while the one for MadeHere also tells the user what to do.
        QTest::newRow("recovery key had before a join, once")
            << QList{recoveryKeyLost(SyncRecovery::Lost::HadAtJoin), SyncOutcome()}
            << QStringList{QStringLiteral("Eşitleme: bu günlük artık öteki bilgisayarda gösterilen kurtarma "
                                          "anahtarıyla açılıyor; bu bilgisayarda daha önce gösterilen kurtarma "
                                          "anahtarı artık günlüğü açmıyor."),
                           QString()};
        // What came and went stands before the lasting state, and the state keeps its own prefix
        // even as the second sentence.
        SyncOutcome both = came(2, 0);
        both.setAside = {kDamaged};
        QTest::newRow("entries and a state, one line")
            << QList{both} << QStringList{QStringLiteral("Eşitleme: 2 kayıt geldi. ") + one};
    }

    void passes_tellWhatIsNew() {
        QFETCH(QList<SyncOutcome>, outcomes);
        QFETCH(QStringList, lines);
        // One object serves the whole row, since what it told after earlier passes decides what it
        // tells next; a fresh one for each pass would repeat every state.
        SyncTelling telling;
        QStringList told;
        // A pass with nothing to tell gives no value, which is written down as an empty string so
        // that the places in both lists still match.
        for (const SyncOutcome& outcome : outcomes)
            told << telling.after(outcome, kFolder).value_or(QString());
        QCOMPARE(told, lines);
    }

    // The counts are expected without the prefix of the status line. The names form one text, a
    // heading for each kind that occurs and then one name to a line; an empty list gives two empty
    // texts.
    void setAside_isCountedAndNamedByKind_data() {
        QTest::addColumn<QStringList>("setAside");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("names");
        const QString tried = QStringLiteral("Açılamadı, sonraki eşitlemede yeniden denenecek:");
        const QString unread = QStringLiteral("Okunmadan bir kenara kondu:");
        QTest::newRow("none") << QStringList{} << QString() << QString();
        // Passed in with cd34 first and expected with ab12 first: the names come out sorted, not
        // in the order they were given.
        QTest::newRow("did not open") << QStringList{kOtherDamaged, kDamaged}
                                      << QStringLiteral("2 dosya açılamadı, sonraki eşitlemede yeniden denenecek.")
                                      << QStringList{tried, kDamaged, kOtherDamaged}.join(u'\n');
        // The linked folder is counted as a file like the rest, which makes 4. The sorting runs
        // over the whole name, so the stranger in ab12 comes after the numbered files there and
        // before ef56.
        QTest::newRow("never read, with or without a reason")
            << QStringList{kPipe, kStranger, kLinkedFolder, kHuge}
            << QStringLiteral("4 dosya okunmadan bir kenara kondu.")
            << QStringList{unread, kPipe, kHuge, kStranger, kLinkedFolder}.join(u'\n');
        // Files left unread come first in both texts, wherever they stood in the list: here 2
        // unread and 1 that did not open, joined by a semicolon in the counts and each under its
        // own heading in the names.
        QTest::newRow("both kinds") << QStringList{kHuge, kDamaged, kPipe}
                                    << QStringLiteral("2 dosya okunmadan bir kenara kondu; 1 dosya açılamadı, sonraki "
                                                      "eşitlemede yeniden denenecek.")
                                    << QStringList{unread, kPipe, kHuge, tried, kDamaged}.join(u'\n');
    }

    void setAside_isCountedAndNamedByKind() {
        QFETCH(QStringList, setAside);
        QFETCH(QString, counts);
        QFETCH(QString, names);
        QCOMPARE(SyncTelling::setAsideCounts(setAside), counts);
        QCOMPARE(SyncTelling::setAsideNames(setAside), names);
        SyncOutcome outcome;
        outcome.setAside = setAside;
        // A new object has told nothing yet, so the state counts as just begun and the line must
        // be the counts behind the prefix, or nothing at all for an empty list.
        QCOMPARE(SyncTelling().after(outcome, kFolder).value_or(QString()),
                 counts.isEmpty() ? QString() : QStringLiteral("Eşitleme: ") + counts);
    }

    // These comparisons use the optional itself, so silence has to be no value and not an empty
    // text. The good pass in the middle tells nothing, yet it makes the same error news again.
    void failure_isToldOnce_andAgainAfterAGoodPass() {
        SyncTelling telling;
        const QString line = QStringLiteral("Eşitleme yapılamadı: disk dolu");
        QCOMPARE(telling.afterFailure(QStringLiteral("disk dolu")), std::optional(line));
        QCOMPARE(telling.afterFailure(QStringLiteral("disk dolu")), std::nullopt);
        QCOMPARE(telling.after(SyncOutcome(), kFolder), std::nullopt);
        QCOMPARE(telling.afterFailure(QStringLiteral("disk dolu")), std::optional(line));
    }

    // The same two passes without the reset would leave the second one silent, as the missing
    // folder row above expects.
    void reset_tellsALastingStateAgain() {
        SyncTelling telling;
        QCOMPARE(telling.after(missing(), kFolder), std::optional(kMissing));
        telling.reset();
        QCOMPARE(telling.after(missing(), kFolder), std::optional(kMissing));
    }
};

QTEST_MAIN(TestSyncTelling)
#include "tst_SyncTelling.moc"
