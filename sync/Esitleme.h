// SPDX-License-Identifier: GPL-3.0-or-later
// The sync screen: the folder in use, choosing or closing it, a pass now, this computer's name, the other computers
// heard from, and what this session's passes sent, received and set aside.
#pragma once

#include "Screen.h"

class DiarySync;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Esitleme final : public Screen {
    Q_OBJECT
public:
    Esitleme(Services& services, DiarySync& sync, const QWidget* owner = nullptr);

    void Form_Load() override;

    QLabel* LblKlasor;
    QPushButton* CmdKlasor;
    QPushButton* CmdSimdi;
    QPushButton* CmdEsitlemeyiKapat;
    QLineEdit* TxtAd;
    QListWidget* LstBilgisayarlar;
    QLabel* LblSayilar;
    QLabel* LblDurum;
    QPushButton* CmdKapat;

public slots:
    void CmdKlasor_Click();
    void CmdSimdi_Click();
    void CmdEsitlemeyiKapat_Click();
    void TxtAd_Change();

private:
    void buildLayout();
    void showSettings();
    void showPasses();
    void passEnded();
    // Runs a change of the settings; says so when it cannot be kept.
    void change(const std::function<void()>& change);
    // Shows what the user's action in this screen came to. It stays until the next action: a pass that ends meanwhile
    // (a choice restarts the passes whatever it came to) tells its outcome on the counts line instead.
    void tell(const QString& outcome);
    // Shows that a pass is under way; the pass's outcome replaces it.
    void tellUnderway();

    DiarySync& sync_;
    bool holdsOutcome_ = false;
    QString lastPass_;
};
