// SPDX-License-Identifier: GPL-3.0-or-later
// The backup screen: copies the diary to its backup file and back, and keeps the record of backup times.
#pragma once

#include "Session.h"
#include "RestoreSteps.h"
#include "Screen.h"

class QLabel;
class QPushButton;

class Yedekle final : public Screen {
    Q_OBJECT
public:
    Yedekle(Services& services, Session& session);

    // Shows the first recorded backup time; without one, restoring is disabled. A store failure propagates.
    void Form_Load() override;

    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* Label1;
    QLabel* LblYzaman;
    QPushButton* Command3;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void backUp();
    // Keeps the diary it replaces beside it, then restores the backup and goes back to the login.
    void restore(const QString& shownStamp, const RestoreSteps::CopyOpening& opening);

    Session& session_;
};
