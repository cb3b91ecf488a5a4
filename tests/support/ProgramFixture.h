// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on a temporary program folder: a diary with a password, scripted services and the program
// object. Tests log in, lock and end the session through this fixture only, never through the program object, so that
// a change in how the program holds its session is followed here alone.
#pragma once

#include "DiaryProgram.h"
#include "TestDiary.h"
#include "TestServices.h"

#include <QWidgetList>

class ProgramFixture final {
public:
    static inline const QString kPassword = QStringLiteral("Gizli Şifre 1");

    // The diary has kPassword; no window is open yet.
    // A diary as the first password leaves it: with a recovery key the user confirmed, so that no reminder stands in
    // the notices line. A test of the reminder or of the first key asks for a diary without one.
    enum class RecoveryKeyMade { Confirmed, None };
    explicit ProgramFixture(RecoveryKeyMade recoveryKey = RecoveryKeyMade::Confirmed);
    // Deletes every window: the screens outlive the program object that opened them, and no test meets another's.
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Stores an entry sealed with the diary's key; returns its number.
    qint64 addEntry(const QString& date, const QString& time, const QString& text) const;

    // Opens the main screen with the diary's key as the session's, as the right password does; true when it stands.
    bool openMain();
    // Types `password` into the login screen (opened when it is not) and presses its button; true when the main
    // screen stands afterwards.
    bool logIn(const QString& password);
    // Locks the diary, as Ctrl+L does.
    void lock();
    // Chooses the main screen's command `name` (the object name of its action), as its menu item does.
    void runCommand(const QString& name);
    // Lets `minutes` pass on the test clock and looks whether the diary has been idle long enough to lock.
    void passIdleMinutes(int minutes);
    // The session goes on with another diary key, as after a password change.
    void replaceSessionKey(DiaryKeyPtr newKey);
    // Ends the session as a restore does and goes back to the login.
    void returnToLogin();
    // The session's diary key, for a look that must not keep it alive.
    std::weak_ptr<const DiaryKey> sessionKey() const;
    // Locked: the main screen has gone and taken the session's key with it, and the login stands.
    bool isLocked() const;

    QWidget* main() const { return screen(QStringLiteral("AnaEkran")); }
    // The one visible window named `name`; nothing when there is none, or more than one.
    static QWidget* screen(const QString& name);
    static QWidgetList visibleScreens(const QString& name);

    TestDiary diary;
    TestServices fakes;
    // The diary key that kPassword opens.
    DiaryKeyPtr key;
    DiaryProgram program;
};
