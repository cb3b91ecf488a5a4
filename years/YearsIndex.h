// SPDX-License-Identifier: GPL-3.0-or-later
// What the calendar, "on this day", the tag search and the statistics show of a diary, computed in memory from its
// opened entries and never written anywhere: the entries of each day, the tags, the counts of entries and words per
// year and month, the longest run of days written, the busiest weekday. An entry can be added or removed on its own
// (after a save, a deletion, an import); the answers are then those of an index built afresh.
#pragma once

#include "DiaryTags.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct YearsTally {
    qint64 entries = 0;
    qint64 words = 0;
    bool operator==(const YearsTally&) const = default;
};

// The entries of one day, in the order of the entry list: by time, then by number.
struct DayEntries {
    QDate day;
    std::vector<qint64> entries;
    bool operator==(const DayEntries&) const = default;
};

// The longest run of consecutive days with at least one entry each; no days (and invalid dates) when there is none.
struct DayStreak {
    qint64 days = 0;
    QDate first;
    QDate last;
    bool operator==(const DayStreak&) const = default;
};

struct BusiestWeekday {
    // 1 for Monday to 7 for Sunday, as QDate::dayOfWeek.
    int weekday = 0;
    // Entries written on that weekday, all years together.
    qint64 entries = 0;
    bool operator==(const BusiestWeekday&) const = default;
};

struct TagSummary {
    QString key;
    // As the first written entry with the tag spells it.
    QString spelling;
    qint64 entries = 0;
    bool operator==(const TagSummary&) const = default;
};

class YearsIndex final {
public:
    // Takes in the entry numbered `number` with its date and time texts and its opened text; an entry the index
    // holds already under that number is replaced. Keeps nothing of the text but its words' count and its tags.
    void add(qint64 number, const QString& date, const QString& time, QStringView text);
    // add with the opened text as its UTF-8 bytes, which are never turned into a QString as a whole.
    void addUtf8(qint64 number, const QString& date, const QString& time, QByteArrayView utf8);
    // Drops the entry numbered `number`; false when the index does not hold it.
    bool remove(qint64 number);

    qint64 entryCount() const { return qint64(entries_.size()); }
    bool contains(qint64 number) const { return entries_.contains(number); }

    std::vector<qint64> entriesOn(QDate day) const;
    // The days from `first` to `last` (both included) that have entries, in order: a month of the calendar.
    std::vector<DayEntries> daysBetween(QDate first, QDate last) const;
    // Entries whose date text names no day of the calendar (31.04.2026, "bugün"), by number. They are in no day,
    // year, month, run or weekday, but their words and tags count.
    const std::vector<qint64>& undatedEntries() const { return undated_; }

    // Every tag, by key.
    std::vector<TagSummary> tags() const;
    std::optional<TagSummary> tag(const QString& key) const;
    // The entries with the tag of `key` (DiaryTags::keyOf, DiaryTags::searchedTag), by number.
    std::vector<qint64> entriesTagged(const QString& key) const;

    // The years with entries, in order.
    std::vector<int> years() const;
    YearsTally year(int year) const;
    YearsTally month(int year, int month) const;
    qint64 totalWords() const { return totalWords_; }

    // Of several runs equally long, the earliest.
    DayStreak longestStreak() const;
    // Of weekdays with equally many entries, the earlier in the week; nothing when no entry names a day.
    std::optional<BusiestWeekday> busiestWeekday() const;
    // The entries written on the day and month of `today` in earlier years, the latest year first. On 28 February of
    // a year that has no 29 February, the entries of 29 February of earlier years come too, after the 28th of the
    // same year; on 29 February, those of the earlier 29 Februaries.
    std::vector<DayEntries> onThisDay(QDate today) const;

private:
    struct EntryFacts {
        QString date;
        QString time;
        std::optional<QDate> day;
        qint64 words = 0;
        std::vector<QString> tagKeys;
    };

    void add(qint64 number, const QString& date, const QString& time, qint64 words, std::vector<FoundTag> tags);
    // Adds `sign` (1 or -1) times the entry to the counts of its year, month and weekday and to the words.
    void count(const EntryFacts& facts, int sign);
    void placeOnDay(qint64 number, QDate day);
    // Whether entry `a` comes before entry `b` in the list of a day.
    bool listedBefore(qint64 a, qint64 b) const;
    void appendDay(std::vector<DayEntries>& days, QDate day) const;

    std::unordered_map<qint64, EntryFacts> entries_;
    std::map<QDate, std::vector<qint64>> days_;
    std::vector<qint64> undated_;
    // Per tag key, each entry with the tag and its spelling there.
    std::map<QString, std::map<qint64, QString>> tags_;
    std::map<int, YearsTally> years_;
    std::map<std::pair<int, int>, YearsTally> months_;
    std::array<qint64, 7> weekdays_{};
    qint64 totalWords_ = 0;
    DiaryTags tagFinder_;
};
