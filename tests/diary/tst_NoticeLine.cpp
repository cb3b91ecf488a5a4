// SPDX-License-Identifier: GPL-3.0-or-later
// The status line of the main screen says only what the screen itself says; the capabilities' notices stand in a
// line of their own under it, wrapped and whole.
#include "BackupWarnings.h"
#include "ProgramFixture.h"

#include <QLabel>
#include <QtTest>

namespace {
const QString kReady = QStringLiteral("Veri Tabanı Kullanıma Hazır");

QLabel* labelOf(const ProgramFixture& fixture, const char* name) {
    return fixture.main()->findChild<QLabel*>(QLatin1String(name));
}

// Enough entries for the warning that no automatic copy exists, which is due once a day after the login.
void addEntriesForTheWarning(const ProgramFixture& fixture) {
    for (int i = 0; i <= BackupWarnings::kFewEntries; ++i)
        fixture.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("gün %1").arg(i));
}
} // namespace

class TestNoticeLine final : public QObject {
    Q_OBJECT
private slots:
    void afterLogin_statusLineIsReady_theWarningDueStandsWholeUnderIt() {
        ProgramFixture fixture;
        addEntriesForTheWarning(fixture);
        QVERIFY(fixture.logIn(ProgramFixture::kPassword));
        QLabel* status = labelOf(fixture, "LblDurum");
        QLabel* notice = labelOf(fixture, "LblBildirim");
        QTRY_VERIFY2(notice->text().startsWith(QStringLiteral("Otomatik yedekleme kapalı: ")),
                     qPrintable(notice->text()));
        QCOMPARE(status->text(), kReady);

        // Under the status line from its left edge, as wide as the window leaves it, as high as its wrapped text.
        QVERIFY(notice->isVisible());
        QVERIFY(notice->wordWrap());
        QCOMPARE(notice->x(), status->x());
        QCOMPARE(notice->y(), status->geometry().bottom() + 1);
        QVERIFY(notice->width() >= status->width());
        QCOMPARE(notice->height(), notice->heightForWidth(notice->width()));
        QVERIFY(notice->height() > notice->fontMetrics().height());
        QCOMPARE(notice->accessibleName(), QStringLiteral("Bildirimler"));
        QCOMPARE(notice->accessibleDescription(), notice->text());
    }

    // A notice while the screen is open changes nothing of what the status line says.
    void notice_whileOpen_leavesTheStatusLine() {
        ProgramFixture fixture;
        QVERIFY(fixture.logIn(ProgramFixture::kPassword));
        QLabel* notice = labelOf(fixture, "LblBildirim");
        QVERIFY(!notice->isVisible());
        fixture.program.session().tell(QStringLiteral("Eşitleme: 2 kayıt geldi."));
        QCOMPARE(notice->text(), QStringLiteral("Eşitleme: 2 kayıt geldi."));
        QVERIFY(notice->isVisible());
        QCOMPARE(labelOf(fixture, "LblDurum")->text(), kReady);
    }
};

QTEST_MAIN(TestNoticeLine)
#include "tst_NoticeLine.moc"
