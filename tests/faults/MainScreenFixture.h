// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen on a temporary diary, with scripted services, for the tests of faults and odd input.
#pragma once

#include "AnaEkran.h"
#include "TestDiary.h"
#include "TestServices.h"

#include <QPointer>

class EntryTextArea;
class QLineEdit;
class QListWidget;

class MainScreenFixture final {
public:
    // The diary holds a password row (never opened) and one backup stamp, so that all three tables can be seen kept.
    MainScreenFixture();
    ~MainScreenFixture();

    // Loads and shows the screen as the registry does, and waits until it is the active window.
    bool open();
    qint64 addEntry(const QString& date, const QString& time, const QString& text) const;

    QWidget* control(const char* name) const;
    QLineEdit* field(const char* name) const;
    EntryTextArea* area() const;
    QListWidget* list1() const;
    void click(const char* name) const;
    // Clicks the row of List1 as the mouse does.
    void clickItem(int row) const;
    // Clicks Kaydet and answers its confirmation with Yes.
    void save();
    // The titles of the message boxes shown so far.
    QStringList titles() const;
    // The rows of Admin, HAYAT and YEDEK.
    QList<qint64> tableCounts() const;

    TestDiary diary;
    TestServices services{diary.folder()};
    RecordingNavigator navigator;
    DiaryKeyPtr key = DiaryKey::random();
    // The screen deletes itself once it unloads.
    QPointer<AnaEkran> screen;
};

// What the text area shows for an entry: its date and time, a line of 35 hyphens, then its text.
QString shownEntry(const QString& date, const QString& time, const QString& text);
