// SPDX-License-Identifier: GPL-3.0-or-later
// The import screen "İçe Aktar": a file chosen, a preview of what it adds, then its entries added in one step.
#pragma once

#include "DiaryImport.h"
#include "Screen.h"
#include "Session.h"

#include <optional>

class QLabel;
class QPushButton;

class IceAktar final : public Screen {
    Q_OBJECT
public:
    // The session's key seals the new entries and opens the stored ones to find those already there; the session
    // hears of the entries added. The screen opens over the middle of `owner`.
    IceAktar(Services& services, Session& session, const QWidget* owner = nullptr);

public slots:
    // Asks for the file, reads it and shows how many entries it adds and how many the diary holds already. A file
    // that cannot be brought in is refused with the line where it stops making sense.
    void Command1_Click();
    // Adds the previewed entries in one transaction, leaving out those the diary holds already.
    void Command2_Click();
    void Command3_Click();

protected:
    // Closing wipes the previewed texts.
    void closeEvent(QCloseEvent* event) override;

private:
    void clearPreview();
    void showPreview(qint64 stored);
    void showFailure(const QString& what, const QString& description, int number);

    QLabel* Label1;
    QLabel* LblDosya;
    QLabel* LblOnizleme;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

    Session& session_;
    std::optional<ImportedEntries> previewed_;
};
