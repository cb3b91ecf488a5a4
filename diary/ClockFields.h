// SPDX-License-Identifier: GPL-3.0-or-later
// The date and time fields of the main screen while an entry is written: they show the present moment until the user
// edits one of them, so that an entry is stamped with the moment it is saved unless the user typed another.
#pragma once

#include <QObject>

class Clock;
class QLineEdit;
class QTimer;

class ClockFields final : public QObject {
    Q_OBJECT
public:
    ClockFields(const Clock& clock, QLineEdit* date, QLineEdit* time, QObject* parent = nullptr);

    // Sets both fields to the present moment and keeps them there (after a load, a save, "Yeni" and "Temizle").
    void follow();
    // Leaves the fields as they stand, edited or not, until follow() (an entry shown for reading).
    void stand();
    // While writing: brings fields that follow the clock to the present moment and holds them there, so that what a
    // save stores is the moment the user pressed it, however long its question stays open. resume() lets them follow
    // on.
    void stampNow();
    void resume();
    // Whether the fields show the clock rather than what the user typed.
    bool isFollowing() const { return following_; }

private:
    void showNow();
    void tickAtNextSecond();

    const Clock& clock_;
    QLineEdit* date_;
    QLineEdit* time_;
    // Named "SaatTakibi"; runs while the fields follow the clock and nothing holds them.
    QTimer* tick_;
    bool following_ = false;
    bool held_ = false;
    bool standing_ = false;
};
