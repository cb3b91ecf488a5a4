// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the main screen with their design places and looks, and the rule that places the
// entry area when the window is resized.
#pragma once

#include <QString>
#include <QtGlobal>

class EntryList;
class EntryTextArea;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class AnaEkranControls final {
public:
    // Makes every control a child of `window`, named, captioned and placed as designed, in the tab order.
    void build(QWidget* window);

    // The entry area starts at 240, 600 and is as high as the window's outer height less 2000 twips (never
    // below 0); the three buttons beneath it stand 800 twips below that height. Nothing else moves.
    void applyLayoutRule(int outerHeightTwips);

    // Shows a notice of the program's capabilities (automatic copies, sync, the lock, spelling, the draft) in the line
    // under the status line, which keeps the screen's own texts; an empty text hides the line.
    void showNotice(const QString& text);
    // Names the entry being edited in the line under the notices; an empty text hides the line.
    void showEditing(const QString& text);
    // Places the notice line under the status line, as wide as the window leaves it and as high as its wrapped text,
    // and the editing line under it.
    void placeNoticeLine();

    // Shows the record count in lblverisay. The label keeps its place and design width, and grows to the right into
    // the free row beside it when a larger count would not fit.
    void showEntryCount(qsizetype count);

    QLabel* Label1 = nullptr;
    QLineEdit* TxtTarih = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TxtSaat = nullptr;
    QLabel* lblverisay = nullptr;
    EntryTextArea* YaziAlani = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label3 = nullptr;
    EntryList* List1 = nullptr;
    // Entry numbers, item for item with List1; never visible.
    QListWidget* List2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command7 = nullptr;
    QLabel* LblYaziciAdi = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* LblDurum = nullptr;
    // Not one of the described controls: the capabilities' notices, wrapped, never cut.
    QLabel* LblBildirim = nullptr;
    // Not one of the described controls either: which entry "Kaydet" changes while one is edited.
    QLabel* LblDuzenleme = nullptr;
};
