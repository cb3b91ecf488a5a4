// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForeignDates.h"

namespace {
// The number the `count` ASCII digits of `text` from `at` write; nothing when one of them is not a digit.
std::optional<int> digitsAt(QStringView text, qsizetype at, qsizetype count) {
    int number = 0;
    for (const QChar c : text.sliced(at, count)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

// `number` as `count` digits with leading zeros, written from `text` on.
void writeDigits(QChar* text, int number, int count) {
    for (int at = count - 1; at >= 0; --at, number /= 10)
        text[at] = QChar(u'0' + number % 10);
}
} // namespace

std::optional<QDate> ForeignDates::isoDay(QStringView text) {
    // A year before 1 keeps its sign, so that the caller can say the year is out of range rather than no date.
    const bool beforeYearOne = text.startsWith(u'-');
    const QStringView digits = beforeYearOne ? text.sliced(1) : text;
    if (digits.size() != 10 || digits[4] != u'-' || digits[7] != u'-')
        return std::nullopt;
    const auto year = digitsAt(digits, 0, 4);
    const auto month = digitsAt(digits, 5, 2);
    const auto day = digitsAt(digits, 8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    // QDate has no year 0, so 0000 and -0000 name no day.
    const QDate date(beforeYearOne ? -*year : *year, *month, *day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QTime> ForeignDates::clockTime(QStringView text) {
    const bool withSeconds = text.size() == 8;
    if ((text.size() != 5 && !withSeconds) || text[2] != u':' || (withSeconds && text[5] != u':'))
        return std::nullopt;
    const auto hour = digitsAt(text, 0, 2);
    const auto minute = digitsAt(text, 3, 2);
    const auto second = withSeconds ? digitsAt(text, 6, 2) : std::optional<int>(0);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return QTime(*hour, *minute, *second);
}

QString ForeignDates::diaryDate(QDate day) {
    QString text(10, u'.');
    writeDigits(text.data(), day.day(), 2);
    writeDigits(text.data() + 3, day.month(), 2);
    writeDigits(text.data() + 6, day.year(), 4);
    return text;
}

QString ForeignDates::diaryTime(QTime time) {
    QString text(8, u':');
    writeDigits(text.data(), time.hour(), 2);
    writeDigits(text.data() + 3, time.minute(), 2);
    writeDigits(text.data() + 6, time.second(), 2);
    return text;
}
