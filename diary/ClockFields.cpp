// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockFields.h"

#include "DiaryText.h"
#include "Services.h"

#include <QLineEdit>
#include <QTimer>

namespace {
// Rewrites a field that shows the clock without moving the user's cursor or selection in it: the text keeps its
// length from one second to the next.
void showKeepingCursor(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return;
    const int cursor = field->cursorPosition();
    const int selectionStart = field->selectionStart();
    const int selectionLength = field->selectionLength();
    field->setText(text);
    if (selectionStart >= 0)
        field->setSelection(selectionStart, selectionLength);
    else
        field->setCursorPosition(cursor);
}
} // namespace

ClockFields::ClockFields(const Clock& clock, QLineEdit* date, QLineEdit* time, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , date_(date)
    , time_(time)
    , tick_(new QTimer(this)) {
    tick_->setObjectName(QStringLiteral("SaatTakibi"));
    tick_->setSingleShot(true);
    connect(tick_, &QTimer::timeout, this, [this] {
        showNow();
        tickAtNextSecond();
    });
    // Only the user's own edits count: the fields' rewrites by the program do not send textEdited.
    for (QLineEdit* field : {date_, time_}) {
        connect(field, &QLineEdit::textEdited, this, [this] {
            following_ = false;
            tick_->stop();
        });
    }
}

void ClockFields::follow() {
    following_ = true;
    held_ = false;
    standing_ = false;
    const QDateTime now = clock_.now();
    date_->setText(DiaryText::date(now));
    time_->setText(DiaryText::time(now));
    tickAtNextSecond();
}

void ClockFields::stand() {
    standing_ = true;
    tick_->stop();
}

void ClockFields::stampNow() {
    held_ = true;
    tick_->stop();
    if (following_ && !standing_)
        showNow();
}

void ClockFields::resume() {
    held_ = false;
    tickAtNextSecond();
}

void ClockFields::showNow() {
    const QDateTime now = clock_.now();
    showKeepingCursor(date_, DiaryText::date(now));
    showKeepingCursor(time_, DiaryText::time(now));
}

void ClockFields::tickAtNextSecond() {
    if (!following_ || held_ || standing_)
        return;
    // At the turn of the next second, so that the time shown is never a second behind the clock.
    tick_->start(1000 - clock_.now().time().msec());
}
