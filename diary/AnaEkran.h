// SPDX-License-Identifier: GPL-3.0-or-later
// The main diary screen: the entry list, viewing, saving, clearing and deleting entries, and the way to the
// other screens.
#pragma once

#include "AnaEkranControls.h"
#include "Screen.h"
#include "Vault.h"

class DiaryDatabase;
class Navigator;

class AnaEkran final : public Screen {
    Q_OBJECT
public:
    // Builds the window and its controls, maximised; `key` opens and seals the entry texts of this session.
    AnaEkran(Services& services, Navigator& navigator, DiaryKeyPtr key);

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

private:
    // The shape checks with their messages; a failed check leaves the focus in its field.
    bool TarihKontrol();
    bool SaatKontrol();

    // Names the default printer in the printer line; without one, says so and switches printing off.
    bool showPrinterLine();
    // The default printer's name; a system without a printer is a failure.
    QString defaultPrinterName() const;
    void clearLists();
    // Fills both lists and the record count from the store, then sets the fields to the present moment.
    void loadEntries();
    // The number of the entry at `row` of List2; a text that is no number is a failure, never a crash.
    qint64 entryNumberAt(int row) const;
    DiaryDatabase database() const;

    Navigator& navigator_;
    DiaryKeyPtr key_;
    AnaEkranControls ui_;
    // The row selected in List1 when the mouse went down on it, to tell a click on the entry already chosen.
    int rowSelectedAtPress_ = -1;
};
