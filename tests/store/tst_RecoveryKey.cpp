// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery key's text: what is shown spells the secret back, a key typed with the usual slips still reads as
// meant, and a text that is no recovery key says why before anything is tried.
#include "RecoveryKey.h"

#include <QRegularExpression>
#include <QtTest>
#include <cstring>

namespace {
// A key with every digit the look-alike letters stand for; its last character leaves the spare bits zero.
const QString kShown = QStringLiteral("7KQ2-M9XD-0A1B-HJ34-ST56-VWXYZ8");

// Copies the bytes out, so the result stays valid after the secret has been moved from or
// destroyed.
QByteArray bytesOf(const RecoverySecret& secret) {
    return QByteArray(reinterpret_cast<const char*>(secret.data()), RecoverySecret::kSize);
}

// `bytes` must hold at least `kSize` bytes, since the copy checks no length; each row of the table
// below builds exactly that many.
RecoverySecret secretOf(const QByteArray& bytes) {
    RecoverySecret secret;
    std::memcpy(secret.data(), bytes.constData(), RecoverySecret::kSize);
    return secret;
}
} // namespace

// Qt Test runs the `_data` slot of a test first and then the test once for each row, so a new case
// is usually just a new row.
class TestRecoveryKey final : public QObject {
    Q_OBJECT
private slots:
    // Zeros and ones hold every bit at one value; the single-bit rows set only the outermost bit
    // at either end, where a shift that is off by one would lose it. The random rows hold new
    // secrets on each run.
    void shownKey_readsBackAsTheSameSecret_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("zeros") << QByteArray(RecoverySecret::kSize, '\0');
        QTest::newRow("ones") << QByteArray(RecoverySecret::kSize, '\xff');
        QTest::newRow("first bit") << QByteArray(1, '\x80') + QByteArray(RecoverySecret::kSize - 1, '\0');
        QTest::newRow("last bit") << QByteArray(RecoverySecret::kSize - 1, '\0') + QByteArray(1, '\x01');
        for (int i = 0; i < 4; ++i)
            QTest::addRow("random %d", i) << bytesOf(RecoverySecret::random());
    }
    // Goes from bytes to text and back. The pattern wants five groups of four and one of six, 26
    // characters without the hyphens, and leaves out I, L, O and U, so a shown key never holds a
    // letter that is read as a digit or refused.
    void shownKey_readsBackAsTheSameSecret() {
        QFETCH(QByteArray, bytes);
        const RecoverySecret secret = secretOf(bytes);
        const QString shown = RecoveryKey::format(secret);
        QVERIFY2(QRegularExpression(QStringLiteral("^([0-9A-HJKMNP-TV-Z]{4}-){5}[0-9A-HJKMNP-TV-Z]{6}$"))
                     .match(shown)
                     .hasMatch(),
                 qPrintable(shown));
        // `lastGroup` has to give the six characters after the last hyphen, not four as in the
        // other groups.
        QCOMPARE(RecoveryKey::lastGroup(secret), shown.right(6));
        QString reason;
        const std::optional<RecoverySecret> read = RecoveryKey::parse(shown, &reason);
        QVERIFY2(read, qPrintable(reason));
        QCOMPARE(bytesOf(*read), bytes);
    }

    void randomSecrets_differ() { QVERIFY(bytesOf(RecoverySecret::random()) != bytesOf(RecoverySecret::random())); }

    void typedWithSlips_readsAsMeant_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as shown") << kShown;
        QTest::newRow("small letters") << kShown.toLower();
        QTest::newRow("no hyphens") << QStringLiteral("7KQ2M9XD0A1BHJ34ST56VWXYZ8");
        QTest::newRow("blanks and tabs") << QStringLiteral("  7KQ2 M9XD\t0A1B  HJ34 ST56 VWXYZ8 \n");
        QTest::newRow("dash and blank mixed") << QStringLiteral("7KQ2 - M9XD – 0A1B-HJ34‐ST56-VWXYZ8");
        QTest::newRow("O for 0, I for 1") << QStringLiteral("7KQ2-M9XD-OAIB-HJ34-ST56-VWXYZ8");
        QTest::newRow("o for 0, l for 1") << QStringLiteral("7kq2-m9xd-oalb-hj34-st56-vwxyz8");
        QTest::newRow("L for 1") << QStringLiteral("7KQ2-M9XD-0ALB-HJ34-ST56-VWXYZ8");
        QTest::newRow("Turkish dotted I for 1") << QStringLiteral("7KQ2-M9XD-0AİB-HJ34-ST56-VWXYZ8");
        QTest::newRow("Turkish dotless i for 1") << QStringLiteral("7kq2-m9xd-0aıb-hj34-st56-vwxyz8");
    }
    void typedWithSlips_readsAsMeant() {
        QFETCH(QString, typed);
        QString reason;
        const std::optional<RecoverySecret> read = RecoveryKey::parse(typed, &reason);
        QVERIFY2(read, qPrintable(reason));
        // Compares by way of `format`, which brings all the spellings to one text. This works only
        // while `kShown` is itself exactly what `format` writes.
        QCOMPARE(RecoveryKey::format(*read), kShown);
    }

    void notARecoveryKey_isRefusedWithItsReason_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QString() << QStringLiteral("girilen anahtarda 0 karakter");
        QTest::newRow("only hyphens") << QStringLiteral("----") << QStringLiteral("girilen anahtarda 0 karakter");
        // The first 24 characters are five groups of four and four hyphens, so the count in the
        // reason is 20: separators are not counted.
        QTest::newRow("one group short") << kShown.left(24) << QStringLiteral("girilen anahtarda 20 karakter");
        QTest::newRow("one too many") << kShown + u'0' << QStringLiteral("girilen anahtarda 27 karakter");
        QTest::newRow("U") << QStringLiteral("7KQ2-M9XD-0A1B-HJ34-ST56-VWUYZ8") << QStringLiteral("\"U\" karakteri");
        QTest::newRow("Turkish letter") << QStringLiteral("7KQ2-M9XD-0A1B-HJ34-ŞT56-VWXYZ8")
                                        << QStringLiteral("\"Ş\" karakteri");
        // The sign takes two UTF-16 units, and the reason must quote it whole, not one half of it.
        QTest::newRow("a sign outside the first plane")
            << QStringLiteral("7KQ2-M9XD-0A1B-HJ34-ST56-VW🙂Z8") << QStringLiteral("\"🙂\" karakteri");
        QTest::newRow("punctuation") << QStringLiteral("7KQ2.M9XD.0A1B.HJ34.ST56.VWXYZ8")
                                     << QStringLiteral("\".\" karakteri");
        // Five characters are also too few, but the letter is named first: a wrong character is
        // reported ahead of a wrong count.
        QTest::newRow("a wrong letter before the wrong length") << QStringLiteral("7KQ2-U") << QStringLiteral("\"U\"");
        // 26 characters carry two bits more than the secret has: they are zero in every key the program shows.
        QTest::newRow("lower spare bit") << kShown.chopped(1) + u'9' << QStringLiteral("son karakteri");
        // In this alphabet 8 has the value 01000, 9 is 01001, A is 01010 and Z is 11111. The last
        // two bits are the spare ones, so the three rows set the lower, the upper and both.
        QTest::newRow("upper spare bit") << kShown.chopped(1) + u'A' << QStringLiteral("son karakteri");
        QTest::newRow("both spare bits") << kShown.chopped(1) + u'Z' << QStringLiteral("son karakteri");
    }
    void notARecoveryKey_isRefusedWithItsReason() {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QString given;
        QVERIFY(!RecoveryKey::parse(typed, &given));
        QVERIFY2(given.contains(reason), qPrintable(given));
        // The reason is optional: without a place to put it, the same text is still refused.
        QVERIFY(!RecoveryKey::parse(typed));
    }

    // A secret handed on keeps its bytes in one place: the one it came from holds none.
    void movedSecret_leavesNoBytesBehind() {
        RecoverySecret first = RecoverySecret::random();
        // Copied before the move, because afterwards `first` has no bytes left to compare with.
        const QByteArray bytes = bytesOf(first);
        const RecoverySecret second = std::move(first);
        QCOMPARE(first.data(), nullptr); // NOLINT(bugprone-use-after-move): what a move leaves is the point
        QCOMPARE(bytesOf(second), bytes);
    }
};

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the class with `Q_OBJECT` is defined in this source file.
QTEST_GUILESS_MAIN(TestRecoveryKey)
#include "tst_RecoveryKey.moc"
