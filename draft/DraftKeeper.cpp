// SPDX-License-Identifier: GPL-3.0-or-later
#include "DraftKeeper.h"

#include "DiaryDraft.h"
#include "Failure.h"

#include "TypingPause.h"

DraftKeeper::DraftKeeper(DiaryDatabase database, std::function<Draft()> unsaved, std::function<DiaryKeyPtr()> key,
                         QObject* parent, TypingPause* pause)
    : QObject(parent)
    , database_(std::move(database))
    , unsaved_(std::move(unsaved))
    , key_(std::move(key))
    , pause_(pause ? pause : new TimerPause(kPauseMs)) {
    pause_->setParent(this);
    connect(pause_, &TypingPause::passed, this, [this] {
        if (held_)
            pausedWhileHeld_ = true;
        else
            keepNow();
    });
}

void DraftKeeper::typed() {
    if (held_)
        pausedWhileHeld_ = true;
    else
        pause_->restart();
}

void DraftKeeper::holdStill() {
    keepNow();
    held_ = true;
    pausedWhileHeld_ = false;
}

void DraftKeeper::release() {
    held_ = false;
    if (std::exchange(pausedWhileHeld_, false))
        pause_->restart();
}

bool DraftKeeper::keepNow() {
    pause_->stop();
    const Draft draft = unsaved_();
    const DiaryKeyPtr key = key_();
    // An empty text area has nothing to keep; an earlier draft stays until it is saved or cleared.
    if (draft.text.isEmpty() || !key)
        return true;
    try {
        unwritten_ = DiaryDraft::seal(*key, draft);
    } catch (const Failure& failure) {
        emit failed(failure.description());
        return false;
    }
    return writeKept(*unwritten_);
}

bool DraftKeeper::writeKept(const QByteArray& sealed) {
    unwritten_ = sealed;
    try {
        DiaryDraft::writeSealed(database_, sealed);
    } catch (const Failure& failure) {
        emit failed(failure.description());
        return false;
    }
    unwritten_.reset();
    emit kept();
    return true;
}

void DraftKeeper::discard() {
    pause_->stop();
    unwritten_.reset();
    try {
        DiaryDraft::remove(database_);
    } catch (const Failure& failure) {
        emit failed(failure.description());
    }
}

std::optional<Draft> DraftKeeper::stored() const {
    const DiaryKeyPtr key = key_();
    if (!key)
        return std::nullopt;
    return DiaryDraft::readDraft(database_, *key);
}
