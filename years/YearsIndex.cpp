// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearsIndex.h"

#include "DiaryDates.h"
#include "DiaryWords.h"

#include <algorithm>

namespace {
// The number the `count` digits at `from` write; -1 when one of them is no digit.
int digitsAt(const QString& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype at = from; at < from + count; ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// DiaryDates::date, quick for the one shape of text that names a day (07.05.2006): a build reads the date of every
// entry, and Qt's date parser takes longer than opening the entry. Every other text goes the long way.
std::optional<QDate> dayOf(const QString& text) {
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.')
        return DiaryDates::date(text);
    const int day = digitsAt(text, 0, 2);
    const int month = digitsAt(text, 3, 2);
    const int year = digitsAt(text, 6, 4);
    if (day < 0 || month < 0 || year < 0)
        return DiaryDates::date(text);
    const QDate date(year, month, day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Adds `sign` times one entry of `words` words to the tally at `key`, and drops a tally that falls to no entries, so
// that an index after removals holds what one built afresh holds.
template <class Key> void tallyAt(std::map<Key, YearsTally>& tallies, const Key& key, int sign, qint64 words) {
    YearsTally& tally = tallies[key];
    tally.entries += sign;
    tally.words += sign * words;
    if (tally.entries == 0)
        tallies.erase(key);
}

template <class Key> YearsTally tallyOf(const std::map<Key, YearsTally>& tallies, const Key& key) {
    const auto found = tallies.find(key);
    return found == tallies.end() ? YearsTally{} : found->second;
}

TagSummary summaryOf(const QString& key, const std::map<qint64, QString>& spellings) {
    return {key, spellings.begin()->second, qint64(spellings.size())};
}
} // namespace

void YearsIndex::add(qint64 number, const QString& date, const QString& time, QStringView text) {
    add(number, date, time, DiaryWords::count(text), tagFinder_.tagsIn(text));
}

void YearsIndex::addUtf8(qint64 number, const QString& date, const QString& time, QByteArrayView utf8) {
    add(number, date, time, DiaryWords::countUtf8(utf8), tagFinder_.tagsInUtf8(utf8));
}

void YearsIndex::add(qint64 number, const QString& date, const QString& time, qint64 words,
                     std::vector<FoundTag> tags) {
    remove(number);
    EntryFacts facts{date, time, dayOf(date), words, {}};
    for (FoundTag& tag : tags) {
        tags_[tag.key].emplace(number, std::move(tag.spelling));
        facts.tagKeys.push_back(std::move(tag.key));
    }
    const EntryFacts& stored = entries_.emplace(number, std::move(facts)).first->second;
    if (stored.day)
        placeOnDay(number, *stored.day);
    else
        undated_.insert(std::upper_bound(undated_.begin(), undated_.end(), number), number);
    count(stored, 1);
}

bool YearsIndex::remove(qint64 number) {
    const auto found = entries_.find(number);
    if (found == entries_.end())
        return false;
    const EntryFacts& facts = found->second;
    for (const QString& key : facts.tagKeys) {
        const auto tag = tags_.find(key);
        tag->second.erase(number);
        if (tag->second.empty())
            tags_.erase(tag);
    }
    if (facts.day) {
        const auto day = days_.find(*facts.day);
        std::erase(day->second, number);
        if (day->second.empty())
            days_.erase(day);
    } else {
        std::erase(undated_, number);
    }
    count(facts, -1);
    entries_.erase(found);
    return true;
}

void YearsIndex::count(const EntryFacts& facts, int sign) {
    totalWords_ += sign * facts.words;
    if (!facts.day)
        return;
    const QDate day = *facts.day;
    tallyAt(years_, day.year(), sign, facts.words);
    tallyAt(months_, std::pair(day.year(), day.month()), sign, facts.words);
    weekdays_[std::size_t(day.dayOfWeek() - 1)] += sign;
}

bool YearsIndex::listedBefore(qint64 a, qint64 b) const {
    const QString& timeA = entries_.at(a).time;
    const QString& timeB = entries_.at(b).time;
    return timeA != timeB ? timeA < timeB : a < b;
}

void YearsIndex::placeOnDay(qint64 number, QDate day) {
    std::vector<qint64>& list = days_[day];
    list.insert(
        std::upper_bound(list.begin(), list.end(), number, [this](qint64 a, qint64 b) { return listedBefore(a, b); }),
        number);
}

std::vector<qint64> YearsIndex::entriesOn(QDate day) const {
    const auto found = days_.find(day);
    return found == days_.end() ? std::vector<qint64>{} : found->second;
}

std::vector<DayEntries> YearsIndex::daysBetween(QDate first, QDate last) const {
    std::vector<DayEntries> days;
    for (auto day = days_.lower_bound(first); day != days_.end() && day->first <= last; ++day)
        days.push_back({day->first, day->second});
    return days;
}

std::vector<TagSummary> YearsIndex::tags() const {
    std::vector<TagSummary> summaries;
    summaries.reserve(tags_.size());
    for (const auto& [key, spellings] : tags_)
        summaries.push_back(summaryOf(key, spellings));
    return summaries;
}

std::optional<TagSummary> YearsIndex::tag(const QString& key) const {
    const auto found = tags_.find(key);
    if (found == tags_.end())
        return std::nullopt;
    return summaryOf(key, found->second);
}

std::vector<qint64> YearsIndex::entriesTagged(const QString& key) const {
    std::vector<qint64> numbers;
    const auto found = tags_.find(key);
    if (found != tags_.end())
        for (const auto& spelling : found->second)
            numbers.push_back(spelling.first);
    return numbers;
}

std::vector<int> YearsIndex::years() const {
    std::vector<int> years;
    for (const auto& year : years_)
        years.push_back(year.first);
    return years;
}

YearsTally YearsIndex::year(int year) const {
    return tallyOf(years_, year);
}

YearsTally YearsIndex::month(int year, int month) const {
    return tallyOf(months_, std::pair(year, month));
}

DayStreak YearsIndex::longestStreak() const {
    DayStreak longest;
    DayStreak current;
    for (const auto& day : days_) {
        if (current.days > 0 && current.last.addDays(1) == day.first)
            current = {current.days + 1, current.first, day.first};
        else
            current = {1, day.first, day.first};
        if (current.days > longest.days)
            longest = current;
    }
    return longest;
}

std::optional<BusiestWeekday> YearsIndex::busiestWeekday() const {
    const auto busiest = std::max_element(weekdays_.begin(), weekdays_.end());
    if (*busiest == 0)
        return std::nullopt;
    return BusiestWeekday{int(busiest - weekdays_.begin()) + 1, *busiest};
}

void YearsIndex::appendDay(std::vector<DayEntries>& days, QDate day) const {
    const auto found = day.isValid() ? days_.find(day) : days_.end();
    if (found != days_.end())
        days.push_back({day, found->second});
}

std::vector<DayEntries> YearsIndex::onThisDay(QDate today) const {
    std::vector<DayEntries> days;
    if (days_.empty() || !today.isValid())
        return days;
    const bool withLeapDay = today.month() == 2 && today.day() == 28 && !QDate::isLeapYear(today.year());
    for (int year = today.year() - 1; year >= days_.begin()->first.year(); --year) {
        appendDay(days, QDate(year, today.month(), today.day()));
        if (withLeapDay)
            appendDay(days, QDate(year, 2, 29));
    }
    return days;
}
