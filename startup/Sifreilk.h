// SPDX-License-Identifier: GPL-3.0-or-later
// The first password screen: sets the diary's password on the first run and hands back to the login.
#pragma once

#include "Navigator.h"
#include "Screen.h"

class PasswordBox;
class QLabel;
class QPushButton;

class Sifreilk final : public Screen {
    Q_OBJECT
public:
    Sifreilk(Services& services, Navigator& navigator);

    // Looks at the password table once, so that a diary that cannot be opened is reported before anything is
    // typed. The screen opens either way.
    void Form_Load() override;

public slots:
    // "&T a m a m": stores the password when both boxes hold the same, non-empty text.
    void Command1_Click();
    // "Vazgeç": ends the program with nothing stored.
    void Command2_Click();
    // From the first time the repeat box has the focus, Enter confirms.
    void Text2_GotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void storePassword();
    // After the first password: a recovery key for the new diary key, on its screen, with the login after it. False,
    // after saying so, when no key could be made.
    bool showRecoveryKey(const QString& diaryPath, const DiaryKeyPtr& key);
    void handOverToLogin();

    Navigator& navigator_;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    PasswordBox* Text1;
    QLabel* Label4;
    PasswordBox* Text2;
    QLabel* Label5;
    QPushButton* Command1;
    QPushButton* Command2;
};
