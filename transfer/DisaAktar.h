// SPDX-License-Identifier: GPL-3.0-or-later
// The export screen "Dışa Aktar": the whole diary or the entries of a date range, written to a text file of the
// program's own layout or to a PDF file laid out like the printed page.
#pragma once

#include "DiaryExport.h"
#include "Screen.h"
#include "Session.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

class DisaAktar final : public Screen {
    Q_OBJECT
public:
    // The session's key opens the entries. The screen opens over the middle of `owner`.
    DisaAktar(Services& services, Session& session, const QWidget* owner = nullptr);

public slots:
    // Asks for the file and exports into it, with a progress window that can cancel; the first export of the screen
    // warns that the file is not encrypted. The lock waits for it.
    void Command1_Click();
    void Command2_Click();
    // The date fields count only for a date range.
    void OptAralik_Click();

private:
    // The range chosen, none for the whole diary; false when the range is no range, after saying so.
    bool chosenRange(std::optional<DateRange>& range);
    bool confirmNotEncrypted();
    void showOutcome(const ExportRequest& request, const ExportTally& tally);
    void showFailure(const QString& description, int number);

    QRadioButton* OptTumu;
    QRadioButton* OptAralik;
    QLabel* Label1;
    QDateEdit* TxtBaslangic;
    QLabel* Label2;
    QDateEdit* TxtBitis;
    QRadioButton* OptMetin;
    QRadioButton* OptPdf;
    QLabel* LblUyari;
    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* LblDurum;

    Session& session_;
    bool warned_ = false;
};
