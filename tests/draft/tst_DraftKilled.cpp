// SPDX-License-Identifier: GPL-3.0-or-later
// The draft outlives a killed program: a child types into the main screen, waits past the pause until the draft is
// written, and is killed with SIGKILL; the next login offers the text back exactly.
#include "DiaryDraft.h"
#include "EntryTextArea.h"
#include "AnaEkran.h"
#include "MainScreen.h"

#include <QLineEdit>
#include <QProcess>
#include <QtTest>

namespace {
constexpr int kChildTimeoutMs = 60000;
const QString kOffer = QStringLiteral("Kaydedilmemiş bir yazınız var. Geri getirilsin mi?");

// Starts the child on the fixture's diary and waits until it has written the draft, then kills it.
void killAfterTheDraft(ScreenFixture& fixture, const QStringList& arguments) {
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(fixture.key->data()), DiaryKey::kSize).toHex();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(DRAFT_CHILD), QStringList{fixture.diary.folder(), QString::fromLatin1(hex)} + arguments);
    QByteArray output;
    while (!output.contains("kept\n")) {
        QVERIFY2(child.waitForReadyRead(kChildTimeoutMs), output.constData());
        output += child.readAllStandardOutput();
    }
    QVERIFY(output.startsWith("typed\n"));
    child.kill();
    QVERIFY(child.waitForFinished(kChildTimeoutMs));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}
} // namespace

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
        killAfterTheDraft(fixture, {text});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fixture.diary.count(QStringLiteral("HAYAT")), 0);

        fixture.services.messages.answerNext(MessageAnswer::Yes);
        QVERIFY(MainScreen::open(fixture));
        fixture.registry.find<AnaEkran>()->offerDraft();
        QCOMPARE(fixture.services.messages.texts(), QStringList{kOffer});
        QCOMPARE(MainScreen::area(fixture)->entryText(), text);
        QVERIFY(fixture.control("Command1")->isEnabled());
    }

    // Killed in the middle of an edit: the next login offers the edit back as the edit of its entry, and saving it
    // replaces that entry rather than adding one.
    void killedMidEdit_theDraftOffersTheEditBack() {
        ScreenFixture fixture;
        const qint64 entry = fixture.addEntry(QStringLiteral("03.01.2027"), QStringLiteral("21:14:05"),
                                              QStringLiteral("yazım yanlışı olan metin"));
        const QString corrected = QStringLiteral("yazım yanlışı düzeltilmiş metin, ılık ğ");
        killAfterTheDraft(fixture, {corrected, QStringLiteral("edit")});
        if (QTest::currentTestFailed())
            return;

        fixture.services.messages.answerNext(MessageAnswer::Yes);
        QVERIFY(MainScreen::open(fixture));
        fixture.registry.find<AnaEkran>()->offerDraft();
        QCOMPARE(fixture.services.messages.texts(),
                 QStringList{
                     QStringLiteral("Kaydedilmemiş bir düzenlemeniz var (kayıt %1). Geri getirilsin mi?").arg(entry)});
        QCOMPARE(MainScreen::area(fixture)->entryText(), corrected);
        QCOMPARE(fixture.text("LblDuzenleme"), QStringLiteral("Düzenlenen kayıt: %1 — 03.01.2027 21:14:05").arg(entry));
        QCOMPARE(MainScreen::field(fixture, "TxtSaat")->text(), QStringLiteral("21:14:05"));
        MainScreen::save(fixture);
        QCOMPARE(fixture.diary.count(QStringLiteral("HAYAT")), 1);
        const Entry stored = fixture.diary.database().fetchEntry(entry);
        QCOMPARE(Vault::coz(*fixture.key, stored.sealedText, stored.place()), corrected);
        QCOMPARE(DiaryDraft::read(fixture.diary.database(), *fixture.key), std::nullopt);
    }
};

QTEST_MAIN(TestDraftKilled)
#include "tst_DraftKilled.moc"
