// SPDX-License-Identifier: GPL-3.0-or-later
// Folding a text straight from its UTF-8 bytes gives exactly what folding it as Qt decodes it gives: in runs of
// ASCII folded many bytes at a time, at every place a run can break, and for bytes that are not UTF-8.
#include "TurkishFolding.h"

#include <QtTest>

namespace {
using Form = TurkishFolding::Form;

// The text Qt makes of the bytes, folded as a QString.
std::u16string foldedAsQtReads(TurkishFolding& folding, const QByteArray& utf8, Form form) {
    const QString text = QString::fromUtf8(utf8);
    return folding.fold(form == Form::Case ? TurkishFolding::composed(text) : text, form);
}
} // namespace

class TestTurkishFolding final : public QObject {
    Q_OBJECT

private slots:
    void bytes_foldAsTheirText_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ASCII, capitals and I") << QByteArray("Istanbul ISPARTA Izmir: ANKARA, 2006 [ok] {~} @ZAMAN_");
        QTest::newRow("Turkish letters") << QStringLiteral("IŞIK ışık İĞNE iğne ÇÖĞÜŞ çöğüş Âşık ÎMAN ÛLÜ").toUtf8();
        QTest::newRow("long runs between letters")
            << QStringLiteral("BUGÜN SABAH ERKENDEN KALKTIM ve ÇAYIMI içtim; GÜNLÜĞÜME yazdım").toUtf8();
        QTest::newRow("outside the basic plane")
            << QStringLiteral("Kahve ☕ ve \U00010400 BÜYÜK \U0001F600 son").toUtf8();
        QTest::newRow("control characters") << QByteArray("Bir\tIKI\nUC\r\n\x01\x1f\x7f SON HARFLER ZZZ");
        QTest::newRow("stray continuation byte") << QByteArray("ABCDEFGHIJKLMNOP\x80QRSTUVWXYZ ABCDEFGHIJ");
        QTest::newRow("lead byte without its second") << QByteArray("ABCDEFGHIJKLMNOP\xC3QRSTUVWXYZ ABCDEFGHIJ");
        QTest::newRow("lead byte at the end") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC3");
        QTest::newRow("overlong form") << QByteArray("ABCDEFGHIJKLMNOP\xC0\xAFQRSTUVWXYZ ABCDEFGHIJ");
        QTest::newRow("three bytes cut short") << QByteArray("ABCDEFGHIJKLMNOP\xE2\x98QRSTUVWXYZ ABCDEFGHIJ");
        QTest::newRow("four bytes cut short at the end") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ\xF0\x9F\x98");
        QTest::newRow("a surrogate in UTF-8") << QByteArray("ABCDEFGHIJKLMNOP\xED\xA0\x80QRSTUVWXYZ ABCDEFGHIJ");
        QTest::newRow("a NUL byte") << QByteArray("ABCDEFGHIJKLMNOP") + QByteArray(1, '\0') +
                                           QByteArray("QRSTUVWXYZ ABCD");
    }

    void bytes_foldAsTheirText() {
        QFETCH(QByteArray, utf8);
        TurkishFolding folding;
        for (const Form form : {Form::Case, Form::CaseAndMarks}) {
            std::u16string fromBytes;
            folding.fold(QByteArrayView(utf8), form, fromBytes);
            QCOMPARE(fromBytes, foldedAsQtReads(folding, utf8, form));
        }
    }

    // Every kind of character at every place of a text longer than two blocks: before, inside and after a run.
    void everyPlaceOfABreak_foldsAsItsText() {
        const QList<QByteArray> breaks = {QStringLiteral("İ").toUtf8(), QByteArray("I"),
                                          QStringLiteral("ş").toUtf8(), QStringLiteral("Ğ").toUtf8(),
                                          QStringLiteral("☕").toUtf8(), QStringLiteral("\U0001F600").toUtf8(),
                                          QByteArray("\x80"),           QByteArray("\xC4")};
        const QByteArray ascii("The QUICK brown FOX jumps OVER the lazy DOG 0123");
        TurkishFolding folding;
        for (const QByteArray& breaking : breaks) {
            for (qsizetype at = 0; at <= ascii.size(); ++at) {
                const QByteArray utf8 = ascii.left(at) + breaking + ascii.mid(at);
                for (const Form form : {Form::Case, Form::CaseAndMarks}) {
                    std::u16string fromBytes;
                    folding.fold(QByteArrayView(utf8), form, fromBytes);
                    if (fromBytes != foldedAsQtReads(folding, utf8, form))
                        QFAIL(qPrintable(QStringLiteral("%1 at %2").arg(QString::fromLatin1(utf8.toHex())).arg(at)));
                }
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestTurkishFolding)
#include "tst_TurkishFolding.moc"
