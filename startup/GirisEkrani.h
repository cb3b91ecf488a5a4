// SPDX-License-Identifier: GPL-3.0-or-later
// The login screen: a borderless banner with the password box. The right password opens the diary.
#pragma once

#include "Navigator.h"
#include "Screen.h"
#include "WindowDrag.h"

#include <QIcon>

class PasswordBox;
class PictureButton;
class QPushButton;

class GirisEkrani final : public Screen {
    Q_OBJECT
public:
    GirisEkrani(Services& services, Navigator& navigator);

    // With no password stored yet, hands over to the first password screen and unloads itself; a damaged diary is
    // told as such once the screen shows. Other store failures pass to the caller.
    void Form_Load() override;

public slots:
    // The login: the typed password either opens the password record or is refused.
    void Command1_Click();
    // The close: ends the whole program.
    void Command2_Click();
    void Image1_Click() { Command1_Click(); }
    void Image2_Click() { Command2_Click(); }
    // The left button alone held over the background drags the window, to `global` on the screen; any other state
    // does nothing, and ends a drag.
    void Form_MouseMove(Qt::MouseButtons buttons, const QPoint& global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void login();
    // Has the main screen made while the key is derived; a failure there waits for the usual opening.
    void prepareMain();
    // Says that the diary file is damaged, never that the password is wrong, and offers a restore from a whole copy.
    void rescue(const QString& reason);
    // The described box for a password that does not open a whole record of a sound file.
    void refuseWrongPassword();
    // After the third wrong password in a row: the recovery key opens the diary with a new password.
    void offerRecovery();
    void openWithRecoveredKey(DiaryKeyPtr key);
    void refuse();

    Navigator& navigator_;
    QIcon banner_;
    PasswordBox* Text1;
    PictureButton* Image1;
    PictureButton* Image2;
    QPushButton* Command1;
    QPushButton* Command2;
    WindowDrag drag_{this};
    static constexpr int kWrongBeforeRecovery = 3;
    int wrongInARow_ = 0;
};
