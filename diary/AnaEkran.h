// SPDX-License-Identifier: GPL-3.0-or-later
// The main diary screen: the entry list, viewing, saving, clearing and deleting entries, and the way to the
// other screens.
#pragma once

#include "AnaEkranControls.h"
#include "DiaryDatabase.h"
#include "EntryEditing.h"
#include "Navigator.h"
#include "Screen.h"
#include "Session.h"
#include "Vault.h"

class ClockFields;
class CommandTable;
class DraftKeeper;
struct Draft;
class Failure;
class QAction;
class TextAreaSpelling;
class TextSize;
class TypingPause;

class AnaEkran final : public Screen {
    Q_OBJECT
public:
    // Builds the window and its controls, maximised; the session's key opens and seals the entry texts. The menu
    // bar's commands, the context menu and the shortcuts of the functions without a button come from `commands`.
    // `draftPause` is the wait after typing before the draft is written, taken over by the screen; without one the
    // draft is written a couple of seconds after typing pauses.
    AnaEkran(Services& services, Navigator& navigator, Session& session, const CommandTable& commands,
             TypingPause* draftPause = nullptr);
    // Shows the entry with `number` as choosing it in List1 does, and selects it there; false when List1 does not
    // hold it (it was deleted since).
    bool showEntry(qint64 number);
    // Shows the entry as showEntry does, comes to the front and marks in the text area the places that `find` finds
    // in the entry's text, the first in sight; false when List1 does not hold the entry.
    bool showFoundEntry(qint64 number, const Navigator::FindPlaces& find);
    // Lists the stored entries afresh (after an import); the text area, the fields, the mode and the entry chosen in
    // the list stay as they are.
    void refreshEntryList();

    // After a login: a draft left by a crash, a kill or a power cut is offered back; Yes puts it in the text area
    // for writing, No deletes it.
    void offerDraft();
    // Puts the stored draft, if any, in the text area for writing without asking (after a lock).
    void restoreDraft();
    // Writes the typed, unsaved text as the draft now (before a lock or a quit).
    void keepDraft();

    // Starts editing the entry shown for reading: its text alone in the text area, its date and time in the fields,
    // saving switched on. Nothing while no entry is shown.
    void startEditing();
    // Why the shown entry cannot be edited now; empty while it can.
    QString editingUnavailableReason() const;
    // The number of the entry shown or edited; nothing while a new entry is written.
    std::optional<qint64> entryInSight() const;

public slots:
    // Empties the lists and the text area, then lists the stored entries; a store failure is shown in a box.
    void Form_Load() override;
    // Places the text area and the buttons under it for the window's height; nothing moves while minimised.
    void Form_Resize();
    // Waits one second, then lists the stored entries afresh. A failure propagates to the caller.
    void ListeYenile();
    // Shows the entry chosen in List1 under its date and time, and switches saving off.
    void List1_Click();
    // Saves the text area as a new entry, after the shape checks and a confirmation.
    void Command1_Click();
    // Clears the text area after a confirmation and switches saving on.
    void Command2_Click();
    // The buttons and the banner that open the other screens. The program object opens them, and reports a screen
    // that fails while it loads.
    void Command3_Click();
    // Starts a new entry: an empty text area, saving switched on.
    void Command4_Click();
    // Deletes the chosen entry after a confirmation, then loads the screen again.
    void Command5_Click();
    void Command6_Click();
    // Quits the whole program after a confirmation.
    void Command7_Click();
    // Prints the text area on the printer chosen in the Print dialog, after a confirmation.
    void Command8_Click();
    void Command9_Click();
    void Image2_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The shape checks with their messages; a failed check leaves the focus in its field.
    bool TarihKontrol();
    bool SaatKontrol();

    // Names the default printer in the printer line; without one, says so and switches printing off.
    bool showPrinterLine();
    // The default printer's name; a system without a printer is a failure.
    QString defaultPrinterName() const;
    enum class ShownEntry { Shown, Unread, NotListed };
    // Finds the entry in the lists and shows it as showEntryAt does.
    ShownEntry showEntryNumbered(qint64 number);
    // Selects `row` in List2, switches saving off and shows that entry under its date and time; false when it could
    // not be read (a box said why).
    bool showEntryAt(int row);
    // The text to keep as the draft, naming the entry it edits while editing: the text area's while writing or
    // editing, none while reading.
    Draft unsavedDraft() const;
    // Writes the draft before the screen goes for good; when that fails, asks whether to throw the text away. False
    // when the user keeps it (the screen stays). An edit not saved is kept only when the user says so.
    bool draftKeptForQuitting();
    void showDraftUnopened(const Failure& failure);
    // Puts a draft back: the text of a new entry for writing, an edit as the edit of its entry.
    void putDraftBack(const Draft& draft);
    // Editing `entry` with `text` in the text area, the caret at `caret`, and the date and time fields given. `entry`
    // is a copy: callers pass the entry being read, which this lets go.
    void beginEditing(EntryOnScreen entry, const QString& text, int caret, const QString& date, const QString& time);
    // The entry goes back to being only shown, or written afresh: the line naming it goes.
    void leaveEditing();
    // Typing into an entry shown for reading starts editing it, with the typed change kept; an undo that brings back
    // the text that gave way to the entry makes it a new entry being written again, as does typing into the empty
    // area that a deletion leaves with "Kaydet" off.
    void textTyped();
    void writeTypedAsNewEntry();
    // Puts a text in the text area as the program's, not as typing.
    void placeText(const QString& text);
    // An edit that changed the entry and is not saved.
    bool editUnsaved() const;
    // Before an unsaved edit gives way to another entry: asks whether to keep it as the draft.
    void askToKeepUnsavedEdit();
    // Saves the edit after its confirmation; the shape checks have passed.
    void saveEdit(const QString& text);
    // After another screen changed entries: the entry shown for reading is shown as it stands now.
    void showReadEntryAfresh();
    // The actions of the commands without a button, with their shortcuts, in the order of the table.
    void addCommandActions(const CommandTable& commands);
    // The menu bar with the buttons' items and the commands, above the client area that holds the controls.
    void placeMenuBarAboveClientArea();
    // The context menu with the functions that have no button, at `place` on the screen.
    void showContextMenu(const QPoint& place);
    // A lock keeps the typed text as the draft; every end of the session closes the screen.
    void sessionEnding(Session::End why);
    void clearLists();
    // Fills both lists and the record count from the store, then sets the fields to the present moment; while
    // writing they follow the clock from there.
    void loadEntries();
    void fillLists();
    // The number of the entry at `row` of List2; a text that is no number is a failure, never a crash.
    qint64 entryNumberAt(int row) const;
    DiaryDatabase database() const;

    Navigator& navigator_;
    Session& session_;
    // The window's client area under the menu bar, which holds the controls.
    QWidget* client_ = nullptr;
    AnaEkranControls ui_;
    const CommandTable& commands_;
    // The actions of the commands, in the order of the table.
    std::vector<QAction*> menuActions_;
    DraftKeeper* draft_;
    TextAreaSpelling* spelling_;
    ClockFields* clockFields_;
    TextSize* textSize_;
    // The row selected in List1 when the mouse went down on it, to tell a click on the entry already chosen.
    int rowSelectedAtPress_ = -1;
    // What List1 and List2 show, row by row.
    std::vector<EntrySummary> shown_;
    // The entry shown for reading, and the text area's text then.
    std::optional<EntryOnScreen> reading_;
    QString readingDocument_;
    // The entry being edited, as it was before the edit.
    std::optional<EntryOnScreen> editing_;
    // The program is putting a text in the text area: no typing to follow.
    bool placingText_ = false;
    // Something was typed since the entry was shown for reading, rather than undone or redone.
    bool typedSinceShown_ = false;
};
