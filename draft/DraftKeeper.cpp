// SPDX-License-Identifier: GPL-3.0-or-later
#include "DraftKeeper.h"

#include "DiaryDraft.h"
#include "Failure.h"

#include <QTimer>

DraftKeeper::DraftKeeper(DiaryDatabase database, std::function<QString()> unsavedText, std::function<DiaryKeyPtr()> key,
                         QObject* parent)
    : QObject(parent)
    , database_(std::move(database))
    , unsavedText_(std::move(unsavedText))
    , key_(std::move(key))
    , pause_(new QTimer(this)) {
    pause_->setObjectName(QStringLiteral("TaslakZamanlayici"));
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, &DraftKeeper::keepNow);
}

void DraftKeeper::typed() {
    pause_->start();
}

bool DraftKeeper::keepNow() {
    pause_->stop();
    const QString text = unsavedText_();
    const DiaryKeyPtr key = key_();
    // An empty text area has nothing to keep; an earlier draft stays until it is saved or cleared.
    if (text.isEmpty() || !key)
        return true;
    try {
        DiaryDraft::write(database_, *key, text);
    } catch (const Failure& failure) {
        emit failed(failure.description());
        return false;
    }
    emit kept();
    return true;
}

void DraftKeeper::discard() {
    pause_->stop();
    try {
        DiaryDraft::remove(database_);
    } catch (const Failure& failure) {
        emit failed(failure.description());
    }
}

std::optional<QString> DraftKeeper::stored() const {
    const DiaryKeyPtr key = key_();
    if (!key)
        return std::nullopt;
    return DiaryDraft::read(database_, *key);
}
