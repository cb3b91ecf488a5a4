// SPDX-License-Identifier: GPL-3.0-or-later
// HTML made plain text as a reader sees it, and hostile HTML that loads nothing, takes no long time and loses no
// text.
#include "ForeignReading.h"
#include "HtmlText.h"

#include <QtTest>

class HtmlTextTest final : public QObject {
    Q_OBJECT

private slots:
    void html_becomesTheTextOnThePage_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<qint64>("images");
        QTest::newRow("paragraphs") << "<p>Bir</p><p>İki</p>"
                                    << "Bir\nİki" << qint64(0);
        QTest::newRow("empty paragraph is an empty line") << "<p>a</p><p><br></p><p>b</p>"
                                                          << "a\n\nb" << qint64(0);
        QTest::newRow("line break") << "satır<br>satır<br/>son"
                                    << "satır\nsatır\nson" << qint64(0);
        QTest::newRow("blanks collapse") << "<p>  çok \n\t boşluk  </p>"
                                         << "çok boşluk" << qint64(0);
        QTest::newRow("preformatted keeps blanks") << "<pre>a\n  b</pre>"
                                                   << "a\n  b" << qint64(0);
        QTest::newRow("character references") << "&lt;ş&gt; &amp; &nbsp;x &#287;&#x130;"
                                              << "<ş> & x ğİ" << qint64(0);
        QTest::newRow("list items") << "<ul><li>simit</li><li>çay</li></ul>"
                                    << "- simit\n- çay" << qint64(0);
        QTest::newRow("table cells") << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"
                                     << "a b\nc" << qint64(0);
        QTest::newRow("scripts and styles are no text")
            << "<head><title>T</title></head><style>p{}</style><script>alert(1)</script><p>metin</p>"
            << "metin" << qint64(0);
        QTest::newRow("unclosed elements") << "<p>a<p>b<div>c"
                                           << "a\nb\nc" << qint64(0);
        QTest::newRow("plain text") << "düz metin"
                                    << "düz metin" << qint64(0);
        QTest::newRow("empty") << ""
                               << "" << qint64(0);
        QTest::newRow("images counted, nothing loaded")
            << "<img src=\"/dev/zero\"><p>a</p><img src=\"http://127.0.0.1:1/x.png\">"
            << "a" << qint64(2);
        // A style sheet link ends nothing: the text after it is kept.
        QTest::newRow("style sheet link") << "<p>a</p><link rel=\"stylesheet\" href=\"/dev/zero\"><p>b</p>"
                                          << "a\nb" << qint64(0);
        // HTML has no entity declarations: the rest of one is text, as a browser shows it, and no file is read.
        QTest::newRow("external entity is not read")
            << "<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><p>a&x;b</p>"
            << "]>\na&x;b" << qint64(0);
    }
    void html_becomesTheTextOnThePage() {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QFETCH(qint64, images);
        qint64 counted = 0;
        QCOMPARE(HtmlText::plainText(html, QStringLiteral("x.json"), counted), plain);
        QCOMPARE(counted, images);
    }

    void veryDeepNesting_keepsItsText() {
        constexpr int kDepth = 200000;
        const QString html = QStringLiteral("<div>").repeated(kDepth) + QStringLiteral("derinde") +
                             QStringLiteral("</div>").repeated(kDepth) + QStringLiteral("<p>sonra</p>");
        qint64 images = 0;
        QCOMPARE(HtmlText::plainText(html, QStringLiteral("x.json"), images), QStringLiteral("derinde\nsonra"));
    }
};

QTEST_GUILESS_MAIN(HtmlTextTest)
#include "tst_HtmlText.moc"
