// SPDX-License-Identifier: GPL-3.0-or-later
// A Hunspell dictionary (an .aff file of affix rules and a .dic file of words) behind a lock, with the words turned
// into the dictionary's own encoding and back.
#pragma once

#include "FailureNumbers.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class Hunspell;
struct UConverter;

// The two files of one dictionary.
struct DictionaryFiles {
    QString affixes;
    QString words;

    bool operator==(const DictionaryFiles&) const = default;
};

class SpellDictionary final {
public:
    // The Turkish dictionary's file name without its extension, as Debian's hunspell-tr lays it.
    static inline const QString kTurkish = QStringLiteral("tr_TR");
    // The failure number when a dictionary cannot be opened.
    static constexpr int kUnreadable = FailureNumber::kDictionaryUnreadable;

    // Reads the dictionary; takes a while (a third of a second for the Turkish one), so the program does it off the
    // user interface thread. Throws Failure when a file cannot be read or its encoding is not known.
    explicit SpellDictionary(const DictionaryFiles& files);
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary&) = delete;
    SpellDictionary& operator=(const SpellDictionary&) = delete;

    // The files of dictionary `name` in the first of `folders` that holds both; nothing when none does.
    static std::optional<DictionaryFiles> find(const QStringList& folders, const QString& name = kTurkish);

    // The dictionary while its lock is held. Hunspell is not safe for two threads at once, and a search for
    // suggestions runs off the user interface thread for up to a second or so; the checks on the user interface
    // thread only try the lock, so that they never wait for it.
    class Access final {
    public:
        // Whether the dictionary knows `word` as it is written (Hunspell's own rules of letter case apply). A word
        // that the dictionary's encoding cannot hold is not known.
        bool spell(QStringView word);
        // The dictionary's suggestions for `word`, in its order of preference.
        QStringList suggest(QStringView word);
        // Hunspell's check of a word already in the dictionary's encoding (for measuring the conversion's cost).
        bool spellEncoded(const std::string& word);

    private:
        friend class SpellDictionary;
        Access(SpellDictionary& dictionary, std::unique_lock<std::mutex> lock)
            : dictionary_(&dictionary)
            , lock_(std::move(lock)) {}

        SpellDictionary* dictionary_;
        std::unique_lock<std::mutex> lock_;
    };

    // Waits for the lock.
    Access access();
    // Nothing while another thread holds the lock.
    std::optional<Access> tryAccess();

    // The encoding the dictionary names in its .aff file ("UTF-8", "ISO8859-9"...).
    const QString& encoding() const { return encoding_; }

private:
    // Puts `word` into `encoded_` in the dictionary's encoding; false when the encoding cannot hold it.
    bool encode(QStringView word);
    bool encodeUtf8(QStringView word);
    QString decode(const std::string& bytes) const;

    std::mutex mutex_;
    std::unique_ptr<Hunspell> hunspell_;
    QString encoding_;
    // ICU's converter for any encoding but UTF-8, which Qt converts faster itself.
    UConverter* converter_ = nullptr;
    std::string encoded_;
};
