// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellHighlighter.h"

#include "SpellChecker.h"
#include "SpellingWords.h"

#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>

namespace {
// A paragraph whose words are not all checked yet, with the marks found so far and where checking goes on. Kept as
// the paragraph's user data rather than its state: Qt goes on to the next paragraph whenever the state of one
// changes, which would check on past the edit. Any edit of the paragraph checks it afresh and replaces this.
class LeftOver final : public QTextBlockUserData {
public:
    std::vector<SpellingWords::Span> marks;
    // The start of a run of non-blanks, where finding words gives what it gives on the whole paragraph.
    qsizetype resumeAt = 0;
};

// The start of the run of non-blanks that holds `at`.
qsizetype chunkStart(QStringView text, qsizetype at) {
    while (at > 0 && !text[at - 1].isSpace())
        --at;
    return at;
}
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
    format.setUnderlineColor(kMarkColour);
    return format;
}

void SpellHighlighter::highlightBlock(const QString& text) {
    if (!checker_) {
        setCurrentBlockUserData(nullptr);
        return;
    }
    static const QTextCharFormat mark = markFormat();
    if (!resuming_)
        beginTurn();
    const SpellingTurn::Check checking(turn_);
    // A paragraph left over goes on where it stopped, so that a long one costs each turn only its new words.
    auto leftOver = std::make_unique<LeftOver>();
    if (auto* before = resuming_ ? dynamic_cast<LeftOver*>(currentBlockUserData()) : nullptr) {
        leftOver->marks = std::move(before->marks);
        leftOver->resumeAt = before->resumeAt;
    }
    for (const SpellingWords::Span& word : leftOver->marks)
        setFormat(int(word.start), int(word.length), mark);
    std::optional<SpellDictionary::Access> access = checker_->dictionary().tryAccess();
    dictionaryBusy_ = dictionaryBusy_ || !access;
    const qsizetype from = leftOver->resumeAt;
    bool done = true;
    for (SpellingWords::Span word : SpellingWords::find(QStringView(text).sliced(from))) {
        word.start += from;
        // Words judged before cost no look-up and are marked even when the turn is over. Every turn judges a few new
        // words at least, so that a paragraph whose known words alone fill a turn still gets on.
        const bool mayJudge = !turn_.isOver() || checker_->judgements() - judgedAtTurnStart_ < kLeastPerTurn;
        SpellDictionary::Access* lookUp = access && mayJudge ? &*access : nullptr;
        switch (checker_->verdict(QStringView(text).sliced(word.start, word.length), lookUp)) {
        case SpellChecker::Verdict::Wrong:
            setFormat(int(word.start), int(word.length), mark);
            if (done)
                leftOver->marks.push_back(word);
            break;
        case SpellChecker::Verdict::NotYet:
            if (done)
                leftOver->resumeAt = chunkStart(text, word.start);
            done = false;
            break;
        case SpellChecker::Verdict::Correct:
            break;
        }
    }
    if (done) {
        setCurrentBlockUserData(nullptr);
        return;
    }
    // Marks of the chunk where checking goes on are found again from there.
    std::erase_if(leftOver->marks, [&](const SpellingWords::Span& word) { return word.start >= leftOver->resumeAt; });
    setCurrentBlockUserData(leftOver.release());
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
    beginTurn();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (turn_.isOver()) {
            checkLater();
            return;
        }
        if (dynamic_cast<LeftOver*>(block.userData())) {
            const QSignalBlocker quiet(document());
            resuming_ = true;
            rehighlightBlock(block);
            resuming_ = false;
        }
    }
}

void SpellHighlighter::beginTurn() {
    if (turn_.begin())
        judgedAtTurnStart_ = checker_ ? checker_->judgements() : 0;
}
