// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenFixture.h"
#include "Zevrat.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QDir>
#include <QtTest>

namespace {
// A square movie: kept in proportion, it fills only the middle of the wide player.
const QByteArray kMovie = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 40' width='40' height='40'>"
                          "<rect width='40' height='40' fill='#ff0000'/>"
                          "<rect x='15' y='2' width='10' height='4' fill='#ffff00'>"
                          "<animateTransform attributeName='transform' type='rotate' from='0 20 20' to='360 20 20' "
                          "dur='1s' repeatCount='indefinite'/></rect></svg>";
} // namespace

// Checks the Zevrat screen with its movie file valid, missing or unreadable, and which mouse
// actions close it. Unlike a fixture that opens its screen at once, init leaves the screen closed,
// because a test that wants a movie must call writeMovie before load. screen_ may be used only
// after load has returned true.
class TestZevrat final : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture_ = std::make_unique<ScreenFixture>(false); }
    void cleanup() { fixture_.reset(); }

    void window_isAFixedBlackToolWindowWithItsTexts() {
        QVERIFY(load());
        QCOMPARE(screen_->windowTitle(), QStringLiteral("Yelkovan_Tim"));
        QVERIFY(screen_->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(screen_->minimumSize(), QSize(452, 384));
        QCOMPARE(screen_->maximumSize(), QSize(452, 384));
        QCOMPARE(screen_->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(label("Label5")->text(), QStringLiteral("Bilgi (Gerçekten) Paylaştıkça Çoğalır..."));
        QCOMPARE(label("Label6")->text(), QStringLiteral("Korvanis Yazılım Destek ve Geliştirme Ekibi"));
        QCOMPARE(movie()->geometry(), QRect(152, 56, 303, 121));
    }

    // The makers' own lines fit their labels: at its width, the wrapped text is no taller than the label.
    void ownLines_fitTheirLabels_data() { labelNames(4); }
    void ownLines_fitTheirLabels() {
        QFETCH(QString, name);
        QVERIFY(load());
        const QLabel* shown = label(name);
        QVERIFY(!shown->text().isEmpty());
        QVERIFY(shown->font().bold());
        QVERIFY2(shown->heightForWidth(shown->width()) <= shown->height(), qPrintable(shown->text()));
    }

    void missingOrGarbledMovie_stillOpensWithItsTexts_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        // The content is ignored in this row; present is what tells a missing file from an empty
        // one.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        // The explicit length carries the leading zero byte along; measured as a C string, the
        // content would be empty.
        QTest::newRow("garbage") << QByteArray("\x00\xff not a movie <svg", 20) << true;
    }
    void missingOrGarbledMovie_stillOpensWithItsTexts() {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        if (present)
            QVERIFY(writeMovie(content));
        QVERIFY(load());
        QVERIFY(!screen_->isUnloaded());
        QVERIFY(!movie()->renderer()->isValid());
        QCOMPARE(label("Label6")->text(), QStringLiteral("Korvanis Yazılım Destek ve Geliştirme Ekibi"));
        QTest::mouseClick(label("Label5"), Qt::LeftButton);
        QVERIFY(screen_->isUnloaded());
    }

    void validMovie_playsInProportionOverTheBlackWindow() {
        QVERIFY(writeMovie(kMovie));
        QVERIFY(load());
        QVERIFY(movie()->renderer()->isValid());
        QVERIFY(movie()->renderer()->animated());
        const QImage shot = screen_->grab().toImage();
        const QRect place = movie()->geometry();
        // The player spans x 152 to 454 and is 121 high, so the square movie is scaled to 121 by
        // 121 and covers about x 243 to 363. This point, at x = 448, lies in the empty strip to
        // its right and must show the window's black.
        QCOMPARE(shot.pixelColor(place.right() - 6, place.center().y()), QColor(Qt::black));
        // This point, x = 303 and y = 60, is inside the movie but above its yellow bar, which at
        // its starting angle begins 2 of 40 units down, about 6 pixels.
        QCOMPARE(shot.pixelColor(place.center().x(), place.top() + 4), QColor(Qt::red));
    }

    void clickOnBackgroundOrText_closes_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("background") << QString();
        labelNames(6, false);
    }
    void clickOnBackgroundOrText_closes() {
        QFETCH(QString, name);
        QVERIFY(writeMovie(kMovie));
        QVERIFY(load());
        const QPointer<Zevrat> screen = screen_;
        if (name.isEmpty()) {
            const QPoint background(440, 20);
            // The point lies above the movie, which starts at y = 56; this check makes sure that
            // no other control covers it.
            QVERIFY(!screen_->childAt(background));
            QTest::mouseClick(screen_, Qt::LeftButton, {}, background);
        } else {
            QTest::mouseClick(label(name), Qt::LeftButton, {}, QPoint(2, 2));
        }
        QTRY_VERIFY(screen.isNull());
    }

    void clickOnMovieOrRightClick_keepsItOpen() {
        QVERIFY(writeMovie(kMovie));
        QVERIFY(load());
        QTest::mouseClick(movie(), Qt::LeftButton);
        QTest::mouseClick(screen_, Qt::RightButton, {}, QPoint(440, 20));
        // Label1 closes the screen on a left click, so this shows that the mouse button decides
        // and not the place.
        QTest::mouseClick(label("Label1"), Qt::RightButton);
        QCoreApplication::processEvents();
        QVERIFY(!screen_->isUnloaded());
        QVERIFY(screen_->isVisible());
    }

    void pressOnOneControlAndReleaseOnAnother_isNoClick() {
        QVERIFY(load());
        QTest::mousePress(screen_, Qt::LeftButton, {}, QPoint(440, 20));
        // Qt sends a release to the widget that took the press, so it goes to the screen here,
        // with a position over the label. That position must keep it from counting as a click.
        QTest::mouseRelease(screen_, Qt::LeftButton, {}, label("Label6")->geometry().center());
        QVERIFY(!screen_->isUnloaded());
    }

    void closeBox_closesLikeAClick() {
        QVERIFY(load());
        screen_->close();
        QVERIFY(screen_->isUnloaded());
    }

private:
    // Opens the credits screen as the program does; false unless it is shown.
    bool load() {
        screen_ = fixture_->open<Zevrat>();
        return screen_ && QTest::qWaitForWindowExposed(screen_);
    }
    // Lays the credits movie into the program folder; false when it could not be written.
    bool writeMovie(const QByteArray& content) const {
        QFile file(moviePath());
        // A short write counts as failure. For empty content, 0 bytes written equal size 0, so an
        // empty file is made and the result is true. The file closes as the function returns,
        // before the screen reads it.
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    // Adds the rows Label1 up to the given count. A caller that has added its name column already
    // passes false, so that it is not added twice.
    static void labelNames(int count, bool addColumn = true) {
        if (addColumn)
            QTest::addColumn<QString>("name");
        for (int i = 1; i <= count; ++i)
            QTest::newRow(qPrintable(QStringLiteral("Label%1").arg(i))) << QStringLiteral("Label%1").arg(i);
    }
    QString moviePath() const { return QDir(fixture_->diary.folder()).filePath(QStringLiteral("H1_.zrv")); }
    QLabel* label(const QString& name) const { return fixture_->control<QLabel>(qPrintable(name)); }
    QSvgWidget* movie() const { return fixture_->control<QSvgWidget>("F1"); }

    std::unique_ptr<ScreenFixture> fixture_;
    // The screen deletes itself once it unloads.
    QPointer<Zevrat> screen_;
};

QTEST_MAIN(TestZevrat)
#include "tst_Zevrat.moc"
