// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a red wavy line under the words the checker finds wrong. The lines live in the text's layout only, never in
// the text or its formats, so what is saved, printed or kept as a draft carries no trace of them.
#pragma once

#include "SpellingTurn.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTimer;
class SpellChecker;

// Qt calls highlightBlock for the paragraphs that changed only, so typing checks one paragraph. A whole new text
// (an entry shown, a word added to the dictionary) is checked in turns (SpellingTurn) between which the event loop
// runs, so that typing never waits for the check of a long entry.
class SpellHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
public:
    static constexpr int kBusyRetryMs = 50;
    static constexpr int kLeastPerTurn = 32;

    explicit SpellHighlighter(QObject* parent = nullptr);

    // Starts marking the wrong words with `checker`, or stops and takes every mark away with none.
    void setChecker(SpellChecker* checker);
    SpellChecker* checker() const { return checker_; }
    // Checks the whole document again (after words were added or ignored), in turns.
    void recheck();
    // Whether every paragraph of the document is checked.
    bool isComplete() const;

    // A light red: a thin wavy line must stand out from the text area's black and from its selection colour (at
    // least 3:1 by luminance contrast against both).
    static inline const QColor kMarkColour{255, 64, 64};
    static QTextCharFormat markFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    // Checks the paragraphs left for later, for one turn.
    void checkLeftOver();
    void beginTurn();
    void checkLater();

    SpellChecker* checker_ = nullptr;
    SpellingTurn turn_;
    qint64 judgedAtTurnStart_ = 0;
    // A left-over paragraph is being checked on, not changed.
    bool resuming_ = false;
    QTimer* leftOver_;
    bool dictionaryBusy_ = false;
};
