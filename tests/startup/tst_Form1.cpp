// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"
#include "IntroMovie.h"
#include "ProgramFolder.h"
#include "ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QSvgWidget>
#include <QTimer>
#include <QtTest>

namespace {
// Lays an intro movie of `length` bytes into the folder; false when it could not be written.
bool writeIntroMovie(const QString& folder, qint64 length) {
    QFile movie(ProgramFolder(folder).introMovie());
    return movie.open(QIODevice::WriteOnly) && movie.write(QByteArray(length, ' ')) == length;
}
} // namespace

class TestForm1 final : public QObject {
    Q_OBJECT
private slots:
    void damagedIntroMovie_endsWithMessage_data() {
        QTest::addColumn<qint64>("length");
        QTest::newRow("missing") << qint64(-1);
        QTest::newRow("one byte short") << kIntroMovieLength - 1;
        QTest::newRow("one byte long") << kIntroMovieLength + 1;
        QTest::newRow("empty") << qint64(0);
    }
    void damagedIntroMovie_endsWithMessage() {
        QFETCH(qint64, length);
        ScreenFixture fixture(false);
        if (length >= 0)
            QVERIFY(writeIntroMovie(fixture.diary.folder(), length));
        Form1* screen = fixture.open<Form1>();

        QCOMPARE(fixture.services.messages.shown().size(), 1);
        const Message& message = fixture.services.messages.shown().first();
        QCOMPARE(message.text, QStringLiteral("Sistem dosyalarından bir yada birkaçı zarar görmüş"));
        QCOMPARE(message.title, QStringLiteral("Dikkat!"));
        QCOMPARE(message.icon, MessageIcon::Critical);
        QVERIFY(fixture.services.end.ended);
        QVERIFY(!screen->Timer1->isActive());
        QVERIFY(fixture.navigator.opened.isEmpty());
        QVERIFY(!QFile::exists(fixture.diary.databasePath()));
    }

    void missingDatabase_endsWithStoreDescription() {
        ScreenFixture fixture(false);
        QVERIFY(writeIntroMovie(fixture.diary.folder(), kIntroMovieLength));
        fixture.open<Form1>();

        QCOMPARE(fixture.services.messages.shown().size(), 1);
        const Message& message = fixture.services.messages.shown().first();
        QVERIFY(message.text.startsWith(QStringLiteral("Hata : ")));
        QVERIFY(message.text.contains(QStringLiteral("DATA.MDB")));
        QCOMPARE(message.title, kApplicationTitle);
        QCOMPARE(message.icon, MessageIcon::None);
        QVERIFY(fixture.services.end.ended);
        QVERIFY(!QFile::exists(fixture.diary.databasePath()));
    }

    // A damaged diary is no reason to end: the login tells it, with the copies that can take its place.
    void damagedDatabase_handsOverToTheLogin() {
        ScreenFixture fixture;
        QVERIFY(writeIntroMovie(fixture.diary.folder(), kIntroMovieLength));
        QFile diary(fixture.diary.databasePath());
        QVERIFY(diary.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(diary.write(QByteArray("Bu bir metin dosyasıdır.\n").repeated(200)) > 0);
        diary.close();
        Form1* screen = fixture.open<Form1>();
        QVERIFY(fixture.services.messages.shown().isEmpty());
        for (int tick = 1; tick <= 5; ++tick)
            screen->Timer1_Timer();
        QCOMPARE(fixture.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QVERIFY(!fixture.services.end.ended);
    }

    void intactFiles_handOverOnTheFifthTickAndNotBefore() {
        ScreenFixture fixture;
        QVERIFY(writeIntroMovie(fixture.diary.folder(), kIntroMovieLength));
        Form1* screen = fixture.open<Form1>();
        QVERIFY(fixture.services.messages.shown().isEmpty());
        QVERIFY(screen->Timer1->isActive());
        QCOMPARE(screen->Timer1->interval(), 1000);

        for (int tick = 1; tick <= 4; ++tick) {
            screen->Timer1_Timer();
            QVERIFY2(fixture.navigator.opened.isEmpty(), qPrintable(QStringLiteral("opened on tick %1").arg(tick)));
            QVERIFY(!screen->isUnloaded());
        }
        screen->Timer1_Timer();
        QCOMPARE(fixture.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QVERIFY(screen->isUnloaded());
        QVERIFY(!fixture.services.end.ended);
    }

    void failureWhileHandingOver_isReportedNotSwallowed() {
        ScreenFixture fixture;
        QVERIFY(writeIntroMovie(fixture.diary.folder(), kIntroMovieLength));
        fixture.navigator.failingLogins = 1;
        Form1* screen = fixture.open<Form1>();
        for (int tick = 1; tick <= 5; ++tick)
            screen->Timer1_Timer();
        QCOMPARE(fixture.services.messages.texts(),
                 QStringList{QStringLiteral("Hata : unable to open database file (DATA.MDB)")});
        QVERIFY(fixture.services.end.ended);
    }

    void window_isBorderlessAndOutOfTheTaskbar() {
        ScreenFixture fixture;
        Form1* screen = fixture.build<Form1>();
        QCOMPARE(screen->size(), QSize(409, 141));
        QVERIFY(screen->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(screen->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(screen->ShockwaveFlash1->geometry(), QRect(0, -9, 409, 161));
    }
};

QTEST_MAIN(TestForm1)
#include "tst_Form1.moc"
