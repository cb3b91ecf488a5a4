// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the draft of the main screen a moment after typing pauses, and on request (a lock, a quit, leaving the
// text for another entry).
#pragma once

#include "DiaryDatabase.h"
#include "DiaryDraft.h"
#include "Vault.h"

#include <QObject>
#include <functional>

class TypingPause;

class DraftKeeper final : public QObject {
    Q_OBJECT
public:
    // How long typing must pause before the draft is written.
    static constexpr int kPauseMs = 2000;

    // `unsaved` gives the typed text that is not saved yet (with the entry it edits, for an edit), or an empty text
    // when there is none to keep;
    // `key` gives the session's diary key at the moment of writing. The keeper takes `pause` over; without one it
    // waits kPauseMs on a timer.
    DraftKeeper(DiaryDatabase database, std::function<Draft()> unsaved, std::function<DiaryKeyPtr()> key,
                QObject* parent = nullptr, TypingPause* pause = nullptr);

    // The text changed: the draft is written once the pause has passed without another change.
    void typed();
    // Writes the unsaved text as the draft now, when there is one. False when writing failed (failed() tells why);
    // the sealed draft then waits in unwritten() until a later write succeeds or it is discarded.
    bool keepNow();
    // The sealed draft that could not be written, if any: it outlives a lock in the session and is written after
    // the next login.
    const std::optional<QByteArray>& unwritten() const { return unwritten_; }
    // Writes a sealed draft kept from before the lock; false (and failed()) when that fails again, and it waits on.
    bool writeKept(const QByteArray& sealed);
    // The text was saved or cleared on purpose: nothing waits to be written and the stored draft goes.
    void discard();
    // The stored draft, nothing when there is none. A store failure, or a draft that does not open, throws.
    std::optional<Draft> stored() const;
    // While the diary key is being replaced: writes the draft now under the key it has, then keeps the pause from
    // writing until release(), so that no draft is sealed with a key the diary no longer has.
    void holdStill();
    // Typing that paused meanwhile is written after the usual pause, under the key the session has then.
    void release();

signals:
    // A draft was written.
    void kept();
    void failed(const QString& description);

private:
    DiaryDatabase database_;
    std::function<Draft()> unsaved_;
    std::function<DiaryKeyPtr()> key_;
    TypingPause* pause_;
    std::optional<QByteArray> unwritten_;
    bool held_ = false;
    bool pausedWhileHeld_ = false;
};
