// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery key screen: shows a new recovery key once, to print, save as PDF or copy, and confirms that the user
// kept it by the key's last group typed back.
#pragma once

#include "Screen.h"

#include <QDateTime>
#include <functional>
#include <memory>

class DiaryKey;
using DiaryKeyPtr = std::shared_ptr<const DiaryKey>;

class QLabel;
class QLineEdit;
class QPushButton;

class KurtarmaAnahtari final : public Screen {
    Q_OBJECT
public:
    // `keyText` is the key in its groups, `lastGroup` its last one. `keepConfirmation` notes that the user has the key
    // and may throw a Failure; `afterClosing` runs once the screen closes, however it closes.
    KurtarmaAnahtari(Services& services, QString keyText, QString lastGroup, std::function<void()> keepConfirmation,
                     std::function<void()> afterClosing = {}, const QWidget* owner = nullptr);

    // Makes a new recovery key for the diary at `diaryPath`, which `key` opens now, and the screen that shows it; the
    // confirmation is kept under the key `currentKey` gives at that moment. A failure to make the key throws.
    static KurtarmaAnahtari* withNewKey(Services& services, const QString& diaryPath, const DiaryKey& key,
                                        std::function<DiaryKeyPtr()> currentKey,
                                        std::function<void()> afterClosing = {}, const QWidget* owner = nullptr);

signals:
    // The user typed the last group back and the confirmation was kept.
    void confirmed();

public slots:
    void CmdYazdir_Click();
    void CmdPdf_Click();
    void CmdKopyala_Click();
    void CmdOnayla_Click();
    void CmdSonra_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void print();
    void saveAsPdf();

    QString keyText_;
    // The key is made as the screen opens: its pages name that moment, however late they are printed.
    QDateTime madeAt_;
    QString lastGroup_;
    std::function<void()> keepConfirmation_;
    std::function<void()> afterClosing_;
    QLabel* LblAciklama;
    QLabel* LblAnahtar;
    QPushButton* CmdYazdir;
    QPushButton* CmdPdf;
    QPushButton* CmdKopyala;
    QLabel* LblSonGrup;
    QLineEdit* TxtSonGrup;
    QPushButton* CmdOnayla;
    QPushButton* CmdSonra;
    QLabel* LblDurum;
};
