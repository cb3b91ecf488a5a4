// SPDX-License-Identifier: GPL-3.0-or-later
// The password change screen: a new password with a new diary key, every entry sealed again under it.
#pragma once

#include "Screen.h"

class Session;
class QLabel;
class QLineEdit;
class QPushButton;

class YonSifre final : public Screen {
    Q_OBJECT
public:
    // Opens centred over `owner`, the main screen, when there is one; it stays a window of its own.
    YonSifre(Services& services, Session& session, const QWidget* owner = nullptr);

    // Reads the password record, so a diary without one fails before the user types.
    void Form_Load() override;

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QLineEdit* Text2;
    QLabel* Label3;
    QLineEdit* Text3;
    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* Label4;

public slots:
    void Command1_Click();
    void Command2_Click();

private:
    void changePassword();

    Session& session_;
};
