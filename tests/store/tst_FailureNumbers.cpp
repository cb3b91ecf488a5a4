// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureNumbers.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The header's own text, so that a number declared there but left out of FailureNumber::kAll is seen.
class TestFailureNumbers final : public QObject {
    Q_OBJECT
private slots:
    // Maps each number found in the header to its name, then checks that kAll holds every one and
    // that both have the same size. Together these rule out an extra or repeated item in kAll.
    void everyDeclaredNumber_isListedOnce() {
        QFile header(QStringLiteral(FAILURE_NUMBERS_HEADER));
        QVERIFY2(header.open(QIODevice::ReadOnly), qPrintable(header.errorString()));
        const QString text = QString::fromUtf8(header.readAll());
        // For "constexpr int kX = 12;" group 1 is "kX" and group 2 is "12". A declaration spaced
        // or typed differently does not match and goes unchecked.
        static const QRegularExpression declaration(QStringLiteral(R"(constexpr int (k\w+) = (\d+);)"));
        QMap<int, QString> declared;
        for (const QRegularExpressionMatch& match : declaration.globalMatch(text)) {
            const int number = match.captured(2).toInt();
            QVERIFY2(!declared.contains(number), qPrintable(QStringLiteral("%1 and %2 are both %3")
                                                                .arg(declared.value(number), match.captured(1))
                                                                .arg(number)));
            // Inserted only after the check above, since insert() would replace the first name and
            // hide the duplicate.
            declared.insert(number, match.captured(1));
        }
        // With no match the loop below would check nothing.
        QVERIFY(!declared.isEmpty());
        for (auto number = declared.cbegin(); number != declared.cend(); ++number)
            QVERIFY2(std::find(FailureNumber::kAll.begin(), FailureNumber::kAll.end(), number.key()) !=
                         FailureNumber::kAll.end(),
                     qPrintable(number.value() + QStringLiteral(" is not in kAll")));
        QCOMPARE(qsizetype(FailureNumber::kAll.size()), declared.size());
    }
};

QTEST_GUILESS_MAIN(TestFailureNumbers)
#include "tst_FailureNumbers.moc"
