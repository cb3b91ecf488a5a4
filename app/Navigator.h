// SPDX-License-Identifier: GPL-3.0-or-later
// How one screen opens another, without knowing the other screen's class.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The diary key of the session (Vault.h): screens pass it on without reaching into the store.
class DiaryKey;
using DiaryKeyPtr = std::shared_ptr<const DiaryKey>;

class Navigator {
public:
    // A place a search found in a text: [start, end) in its UTF-16 units.
    struct FoundPlace {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    // The places to mark in an entry's text.
    using FindPlaces = std::function<std::vector<FoundPlace>(const QString& entryText)>;

    virtual ~Navigator() = default;
    virtual void openLogin() = 0;
    virtual void openFirstPassword() = 0;
    // After a correct password: the session begins with the diary key and the main screen opens.
    virtual void openMain(DiaryKeyPtr key) = 0;
    // While the password is being checked: the main screen is made and its list read, hidden, so that openMain only
    // has to show it; discardPreparedMain lets it go when the password was wrong. Nothing by default.
    virtual void prepareMain() {}
    virtual void discardPreparedMain() {}
    virtual void openPasswordChange() = 0;
    virtual void openBackup() = 0;
    virtual void openAbout() = 0;
    virtual void openCredits() = 0;
    // Shows the entry with `number` in the main screen as choosing it in its list does; false when the main screen
    // is closed or no longer lists it.
    virtual bool showEntry(qint64 number) = 0;
    // Shows the entry as showEntry does with the main screen in front, opened when it is closed, and marks the places
    // `find` finds in the entry's text, the first in sight; false when the diary no longer lists the entry.
    virtual bool showFoundEntry(qint64 number, const FindPlaces& find) {
        Q_UNUSED(find);
        return showEntry(number);
    }
};
