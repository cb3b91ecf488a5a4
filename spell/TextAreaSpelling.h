// SPDX-License-Identifier: GPL-3.0-or-later
// The spelling check of one text area: marks the wrong words, and its context menu on a marked word offers the
// dictionary's suggestions, "Sözlüğe ekle" (into the personal dictionary, sealed in the diary) and "Yok say" (for
// this session), above the menu Qt gives every text area. The text changes only when the user picks a suggestion,
// as one step that Ctrl+Z takes back.
#pragma once

#include "DiaryDatabase.h"
#include "SpellChecker.h"
#include "Vault.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "DictionaryLoader.h"

class QAction;
class QContextMenuEvent;
class QMenu;
class QPlainTextEdit;
class SpellHighlighter;

class TextAreaSpelling final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostSuggestions = 5;

    // Checks the text of `area` while the switch kept in `database` is on, with the Turkish dictionary from the
    // first of `dictionaryFolders` that holds it, read by `dictionaries`; `key` gives the session's diary key for the
    // personal dictionary.
    TextAreaSpelling(QPlainTextEdit* area, DiaryDatabase database, std::function<DiaryKeyPtr()> key,
                     QStringList dictionaryFolders, DictionaryLoader& dictionaries, QObject* parent = nullptr);

    bool isOn() const { return on_; }
    // Switches the check on or off and keeps the choice in the diary.
    void setOn(bool on);
    // Reads what the diary keeps (the switch, the personal words) and reads the dictionary when the switch is on: at
    // once when made in a session, at the session's beginning for a text area made before it.
    void readKept();
    // Whether the dictionary is read and the check can run.
    bool isReady() const { return checker_ != nullptr; }
    // Why the check cannot run (no dictionary, or one that cannot be read); empty while it can or may yet.
    const QString& unavailableReason() const { return unavailableReason_; }
    SpellHighlighter* highlighter() const { return highlighter_; }

signals:
    // A line for the status line: a personal word or the switch was not kept, the personal dictionary did not open.
    void notice(const QString& text);
    // The dictionary is read and the text is being checked.
    void ready();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The switch kept in the diary; on when none is kept or it does not open (said in a notice).
    bool isKeptOn();
    void loadDictionary();
    void loadPersonalWords();
    void dictionaryLoaded(const DictionaryLoader::Result& result);
    void markUnavailable(const QString& why);
    void attach();
    // The context menu at the text area's point `at` (viewport coordinates), or at the text cursor for the keyboard.
    void showMenu(const QContextMenuEvent& event, bool fromViewport);
    // Puts the suggestions for `word` into the open menu, when it still waits for them.
    void fillSuggestions(const QString& word, const QStringList& suggestions);
    void findSuggestions(const QString& word);
    void addToDictionary(const QString& word);
    void ignore(const QString& word);

    QPlainTextEdit* area_;
    DiaryDatabase database_;
    std::function<DiaryKeyPtr()> key_;
    QStringList dictionaryFolders_;
    DictionaryLoader& dictionaries_;
    SpellHighlighter* highlighter_;
    std::unique_ptr<SpellChecker> checker_;
    bool on_ = true;
    bool loading_ = false;
    QString unavailableReason_;
    QHash<QString, QStringList> suggestions_;
    // Words whose suggestions are being searched for.
    QHash<QString, bool> searching_;
    // The open menu of a marked word, and the place of its suggestions.
    QPointer<QMenu> menu_;
    QString menuWord_;
    QAction* menuPlaceholder_ = nullptr;
    std::function<void(const QString&)> menuReplace_;
};
