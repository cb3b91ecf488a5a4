// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic backup screen: on or off, the folder, how many copies to keep, the last good copy, a copy now, and
// the copies in the folder with a restore from any good one.
#pragma once

#include "CopyChecks.h"
#include "RestoreSteps.h"
#include "Screen.h"
#include "Session.h"

class AutoBackup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class OtomatikYedekleme final : public Screen {
    Q_OBJECT
public:
    OtomatikYedekleme(Services& services, Session& session, AutoBackup& backups, const QWidget* owner = nullptr);

    void Form_Load() override;

    QCheckBox* ChkAcik;
    QLabel* LblKlasor;
    QPushButton* CmdKlasor;
    QSpinBox* SpnGun;
    QSpinBox* SpnHafta;
    QSpinBox* SpnAy;
    QLabel* LblSonYedek;
    QPushButton* CmdSimdi;
    QListWidget* LstKopyalar;
    QPushButton* CmdGeriYukle;
    QPushButton* CmdKapat;
    QLabel* LblDurum;

public slots:
    void ChkAcik_Click(bool on);
    void CmdKlasor_Click();
    void Spn_Change();
    void CmdSimdi_Click();
    void CmdGeriYukle_Click();

private:
    void buildLayout();
    void showSettings();
    // Lists the copies in the folder at once; their checks follow off the window's thread, each shown as it comes.
    void listCopies();
    void showCheck(qsizetype row, const InspectedCopy& inspected);
    void enableRestore();
    void copyEnded(const QString& path, const QString& failure);
    // Says why `folder` cannot take the copies, when it cannot.
    bool isRefused(const QString& folder);
    // Keeps a change of the settings; says so when it cannot.
    bool change(const std::function<void(struct AutoBackupSettings&)>& change);
    void restore(const QString& copy, const RestoreSteps::CopyOpening& opening);

    Session& session_;
    AutoBackup& backups_;
    CopyChecks checks_{this};
};
