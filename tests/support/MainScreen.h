// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's controls in tests: open it through the shared fixture, reach its lists and text area, choose an
// entry and save as a user does.
#pragma once

#include "ScreenFixture.h"

class EntryTextArea;
class QLineEdit;
class QListWidget;

namespace MainScreen {
// Opens the main screen as the program does and waits until it is the active window.
bool open(ScreenFixture& fixture);

// The client area under the menu bar, which holds the controls at their design places.
QWidget* clientArea(const ScreenFixture& fixture);
EntryTextArea* area(const ScreenFixture& fixture);
QLineEdit* field(const ScreenFixture& fixture, const char* name);
QListWidget* list1(const ScreenFixture& fixture);
QListWidget* list2(const ScreenFixture& fixture);

// Clicks the row of List1 as the mouse does.
void clickItem(const ScreenFixture& fixture, int row);
// Clicks "&Kaydet" and answers its confirmation with Yes.
void save(ScreenFixture& fixture);

// The texts of a list's items, in order.
QStringList items(const QListWidget* list);
// What the text area shows for an entry: its date and time, a line of 35 hyphens, then its text.
QString shownEntry(const QString& date, const QString& time, const QString& text);
} // namespace MainScreen
