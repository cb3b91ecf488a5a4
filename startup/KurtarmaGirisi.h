// SPDX-License-Identifier: GPL-3.0-or-later
// The way in for a forgotten password: the recovery key opens the diary, and a new password takes the old one's place.
// Nothing is written until the key has opened the diary and the new password is set.
#pragma once

#include "Navigator.h"
#include "Screen.h"

#include <functional>

class PasswordBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecoverySecret;

class KurtarmaGirisi final : public Screen {
    Q_OBJECT
public:
    // `opened` takes the diary key under the new password; `cancelled` runs when the screen closes without one.
    KurtarmaGirisi(Services& services, std::function<void(DiaryKeyPtr)> opened, std::function<void()> cancelled);

public slots:
    // "&Tamam": the key's shape, then whether it opens the diary, then the new password, then the change.
    void Command1_Click();
    // "&Vazgeç": back to the login with nothing changed.
    void Command2_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    // The typed key, when it has a key's shape and opens this diary; otherwise says why and gives nothing.
    std::optional<RecoverySecret> openingKey();
    bool newPasswordChosen();
    void resetPassword(const RecoverySecret& secret);
    void tell(const QString& text, const QString& title);

    std::function<void(DiaryKeyPtr)> opened_;
    std::function<void()> cancelled_;
    QLabel* LblAciklama;
    QLabel* LblAnahtar;
    QLineEdit* TxtAnahtar;
    QLabel* Label1;
    PasswordBox* Text1;
    QLabel* Label2;
    PasswordBox* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
};
