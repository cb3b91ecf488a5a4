// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellHighlighter.h"

#include "SpellChecker.h"
#include "SpellingWords.h"

#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>

namespace {
// Marks a paragraph whose words are not all checked yet. Kept as the paragraph's user data rather than its state:
// Qt goes on to the next paragraph whenever the state of one changes, which would check on past the edit.
class LeftOver final : public QTextBlockUserData {};
} // namespace

SpellHighlighter::SpellHighlighter(QObject* parent)
    : QSyntaxHighlighter(parent)
    , leftOver_(new QTimer(this)) {
    leftOver_->setObjectName(QStringLiteral("YazimDenetimiSirasi"));
    leftOver_->setSingleShot(true);
    connect(leftOver_, &QTimer::timeout, this, &SpellHighlighter::checkLeftOver);
}

void SpellHighlighter::setChecker(SpellChecker* checker) {
    checker_ = checker;
    recheck();
}

void SpellHighlighter::recheck() {
    // New marks are no change of the text: the document's change signals would count as typing (and write the
    // draft again).
    const QSignalBlocker quiet(document());
    rehighlight();
}

bool SpellHighlighter::isComplete() const {
    if (!document())
        return true;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (dynamic_cast<LeftOver*>(block.userData()))
            return false;
    return true;
}

QTextCharFormat SpellHighlighter::markFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

void SpellHighlighter::highlightBlock(const QString& text) {
    if (!checker_) {
        setCurrentBlockUserData(nullptr);
        return;
    }
    std::optional<SpellDictionary::Access> access;
    if (!turnIsOver()) {
        access = checker_->dictionary().tryAccess();
        dictionaryBusy_ = dictionaryBusy_ || !access;
    }
    static const QTextCharFormat mark = markFormat();
    bool leftOver = false;
    for (const SpellingWords::Span& word : SpellingWords::find(text)) {
        // Words judged before cost no look-up and are marked even when the turn is over.
        SpellDictionary::Access* lookUp = access && !turnIsOver() ? &*access : nullptr;
        switch (checker_->verdict(QStringView(text).sliced(word.start, word.length), lookUp)) {
        case SpellChecker::Verdict::Wrong:
            setFormat(int(word.start), int(word.length), mark);
            break;
        case SpellChecker::Verdict::NotYet:
            leftOver = true;
            break;
        case SpellChecker::Verdict::Correct:
            break;
        }
    }
    setCurrentBlockUserData(leftOver ? new LeftOver : nullptr);
    if (leftOver)
        checkLater();
}

void SpellHighlighter::checkLater() {
    // A search for suggestions holds the dictionary for up to a second or so; meanwhile there is no point in asking
    // at every turn of the event loop.
    leftOver_->start(std::exchange(dictionaryBusy_, false) ? kBusyRetryMs : 0);
}

void SpellHighlighter::checkLeftOver() {
    if (!document() || !checker_)
        return;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (turnIsOver()) {
            checkLater();
            return;
        }
        if (dynamic_cast<LeftOver*>(block.userData())) {
            const QSignalBlocker quiet(document());
            rehighlightBlock(block);
        }
    }
}

bool SpellHighlighter::turnIsOver() {
    // A turn ends when control is back in the event loop, or when nothing was checked for a while (the time went
    // elsewhere).
    if (!turn_.isValid() || lastLook_.elapsed() > kTurnMs) {
        turn_.start();
        QTimer::singleShot(0, this, [this] { turn_.invalidate(); });
    }
    lastLook_.start();
    return turn_.elapsed() >= kTurnMs;
}
