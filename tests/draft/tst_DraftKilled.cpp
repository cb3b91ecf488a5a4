// SPDX-License-Identifier: GPL-3.0-or-later
// The draft outlives a killed program: a child types into the main screen, waits past the pause until the draft is
// written, and is killed with SIGKILL; the next login offers the text back exactly.
#include "DiaryDraft.h"
#include "EntryTextArea.h"
#include "AnaEkran.h"
#include "MainScreen.h"

#include <QProcess>
#include <QtTest>

namespace {
// The longest wait for a single step, not for the whole test: each read and the wait for the
// child's end may take this long.
constexpr int kChildTimeoutMs = 60000;
const QString kOffer = QStringLiteral("Kaydedilmemiş bir yazınız var. Geri getirilsin mi?");
} // namespace

// Runs a real child process on the fixture's diary, follows its output until it reports the draft
// as written, and kills it. The test then opens the main screen on the same diary in its own
// process and answers Yes to the offer. Parent and child share only the diary folder and the key,
// so the text can come back only through the diary.
class TestDraftKilled final : public QObject {
    Q_OBJECT
private slots:
    void killedAfterThePause_draftIsOfferedAtTheNextLogin_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Turkish letters and emoji") << QStringLiteral("Sevgili günlük, bugün ılık bir gündü 😀 ÿ");
        QTest::newRow("pasted, with line breaks and tabs") << QStringLiteral("ilk satır\n\tikinci satır\nüçüncü");
    }

    void killedAfterThePause_draftIsOfferedAtTheNextLogin() {
        QFETCH(QString, text);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        // The raw key may hold any byte, including zero, which a command line argument cannot
        // carry; hex can.
        const QByteArray hex = QByteArray(reinterpret_cast<const char*>(fixture.key->data()), DiaryKey::kSize).toHex();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the child show its window without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(DRAFT_CHILD), {fixture.diary.folder(), QString::fromLatin1(hex), text});
        QByteArray output;
        // Output may arrive in pieces, so it is collected until the whole line is there. If the
        // child ends early or stays silent, the wait fails and shows what came so far.
        while (!output.contains("kept\n")) {
            QVERIFY2(child.waitForReadyRead(kChildTimeoutMs), output.constData());
            output += child.readAllStandardOutput();
        }
        QVERIFY(output.startsWith("typed\n"));
        // On Unix this sends SIGKILL, so the child cannot write anything while closing; the draft
        // must already be in the diary.
        child.kill();
        QVERIFY(child.waitForFinished(kChildTimeoutMs));
        // Shows that the child died from the signal and had not ended by itself before.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The text was not saved as an entry, so what is offered next can only be the draft.
        QCOMPARE(fixture.diary.count(QStringLiteral("HAYAT")), 0);

        // The answer has to be waiting before offerDraft() shows its question.
        fixture.services.messages.answerNext(MessageAnswer::Yes);
        QVERIFY(MainScreen::open(fixture));
        fixture.registry.find<AnaEkran>()->offerDraft();
        QCOMPARE(fixture.services.messages.texts(), QStringList{kOffer});
        QCOMPARE(MainScreen::area(fixture)->entryText(), text);
        QVERIFY(fixture.control("Command1")->isEnabled());
    }
};

QTEST_MAIN(TestDraftKilled)
#include "tst_DraftKilled.moc"
