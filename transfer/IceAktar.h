// SPDX-License-Identifier: GPL-3.0-or-later
// The import screen "İçe Aktar": a file or folder chosen, a preview of what it adds, then its entries added in one
// step. It reads the diary's own export, a plain text file, and the exports of other diary programs.
#pragma once

#include "DiaryImport.h"
#include "ForeignImport.h"
#include "Screen.h"
#include "Session.h"

#include <optional>

class QLabel;
class QPushButton;
class RefusedFile;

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
    // Command1_Click for a folder: a RedNotebook journal or a folder of day files.
    void Command4_Click();

protected:
    // Closing wipes the previewed texts.
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Chosen { File, Folder };

    void readChosen(const QString& path, Chosen chosen);
    const std::vector<NewEntry>* previewedEntries() const;
    void clearPreview();
    void setPreview(const QString& text);
    void fitHeight();
    void showPreview(qint64 stored);
    void showForeignPreview(qint64 stored);
    void showRefusal(const RefusedFile& refused, const QString& path, Chosen chosen);
    void showOwnRefusal(const RefusedFile& refused);
    void showFailure(const QString& what, const QString& description, int number);

    QLabel* Label1;
    QLabel* LblDosya;
    QLabel* LblOnizleme;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;

    Session& session_;
    // At most one of them: the diary's own kinds of file, or another program's export.
    std::optional<ImportedEntries> previewed_;
    std::optional<ForeignEntries> foreign_;
};
