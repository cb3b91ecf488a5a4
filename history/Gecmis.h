// SPDX-License-Identifier: GPL-3.0-or-later
// The history screen "Geçmiş": the earlier versions of one entry, newest first; one chosen is shown read-only, and
// "Bu hâlini geri getir" makes it the entry's current text again as a new edit, so that going back loses nothing.
#pragma once

#include "EntryHistory.h"
#include "Screen.h"
#include "Session.h"

#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class Gecmis final : public Screen {
    Q_OBJECT
public:
    // The screen opens over the middle of `owner`.
    Gecmis(Services& services, Session& session, const QWidget* owner = nullptr);

    // Lists the earlier versions of the entry numbered `entry`; a store failure is shown in a box.
    void showHistoryOf(qint64 entry);
    // The first line of a version's text as its row shows it.
    static QString rowText(const EntryVersion& version);

public slots:
    // Shows the version chosen in List1 under its date and time.
    void List1_Click();
    // Makes the chosen version the entry's current text, after a confirmation.
    void Command1_Click();

private:
    void listVersions();

    QLabel* Label1;
    QListWidget* List1;
    QPlainTextEdit* YaziAlani;
    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* LblDurum;

    Session& session_;
    qint64 entry_ = 0;
    std::vector<EntryVersion> versions_;
};
