// SPDX-License-Identifier: GPL-3.0-or-later
// The diary session: the diary key from the login until a lock, a quit or a restore, and the news every window that
// holds the key or shows entries listens to.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QTimer;

// The diary key of the session (Vault.h): windows pass it on without reaching into the store.
class DiaryKey;
using DiaryKeyPtr = std::shared_ptr<const DiaryKey>;

class Session final : public QObject {
    Q_OBJECT
public:
    enum class End { Lock, Restore, Quit };
    Q_ENUM(End)

    explicit Session(QObject* parent = nullptr);

    // The key of the open session; nothing while none is open. Work that runs on keeps its own copy.
    DiaryKeyPtr key() const { return key_; }
    bool isOpen() const { return key_ != nullptr; }

    // After a correct password: the session opens with the diary key.
    void begin(DiaryKeyPtr key);
    // A password change is about to replace the key, or is over (with a new key or none): what seals texts on its
    // own (the draft) waits meanwhile. KeyChange says both.
    void announceKeyChanging();
    void announceKeyChangeOver();
    // The session goes on with another key (after a password change); the old one is let go.
    void replaceKey(DiaryKeyPtr key);
    // Entries were added or deleted (a save, a deletion, an import) by `by`: whoever shows them lists them afresh.
    void announceEntriesChanged(const QObject* by = nullptr);
    // Ends the session at once: listeners keep what they must and close their windows, then the key is let go.
    void end(End why);

    // A sealed draft that could not be written before a lock: it waits here, without the key, for the next login.
    void keepUnwrittenDraft(QByteArray sealed) { unwrittenDraft_ = std::move(sealed); }
    std::optional<QByteArray> takeUnwrittenDraft() { return std::exchange(unwrittenDraft_, std::nullopt); }

    // A line for the main screen's notice line, under its status line, from a part of the program with no screen of
    // its own. The last one of the session is kept, so that a line told before the main screen opens is shown when it
    // does.
    void tell(const QString& line);
    QString lastTold() const { return lastTold_; }
    // A line for the notice line of the next session (the outcome of work a lock did not let show its box): it is
    // the first line told when the next session begins. Lines told so before one begins are kept together. For the
    // first kKeptOutcomeMs of that session the line stays in front: a line told meanwhile (a sync's or an automatic
    // backup's, which start with the login) is shown after it instead of putting it out of sight.
    void tellNextSession(const QString& line);
    static constexpr int kKeptOutcomeMs = 10000;

    // Locks the diary (Session::End::Lock). Asked for while work holds the lock back, it follows once that is done.
    void lock();
    // Work that a lock must not cut in half (a save, a backup, a restore, a password change) holds it back.
    void holdLockBack();
    void releaseLockHold();
    bool isLockHeld() const { return lockHolds_ > 0; }

signals:
    void begun();
    void keyChanging();
    void keyChangeOver();
    void keyReplaced();
    void entriesChanged(const QObject* by);
    void told(const QString& line);
    // The session is ending: the key is still there, so a window can seal what it keeps (the draft).
    void ending(Session::End why);
    // The session has ended and its key is let go.
    void ended(Session::End why);

private:
    DiaryKeyPtr key_;
    std::optional<QByteArray> unwrittenDraft_;
    QString lastTold_;
    QString toldForNextSession_;
    // The line told for this session while it stays in front; the timer named "SonucSatiriSuresi" lets it go.
    QString keptOutcome_;
    QTimer* outcomeKept_;
    // Handlers whose work a lock must not cut in half, running now; a lock asked for meanwhile waits for them.
    int lockHolds_ = 0;
    bool lockWaiting_ = false;
};

// A key change under way for as long as it lives, however it ends.
class KeyChange final {
public:
    explicit KeyChange(Session& session)
        : session_(session) {
        session_.announceKeyChanging();
    }
    ~KeyChange() { session_.announceKeyChangeOver(); }
    KeyChange(const KeyChange&) = delete;
    KeyChange& operator=(const KeyChange&) = delete;

private:
    Session& session_;
};

// Holds the lock back for as long as it lives.
class LockHold final {
public:
    explicit LockHold(Session& session)
        : session_(session) {
        session_.holdLockBack();
    }
    ~LockHold() { session_.releaseLockHold(); }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;

private:
    Session& session_;
};
