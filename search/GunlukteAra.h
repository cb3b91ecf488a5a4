// SPDX-License-Identifier: GPL-3.0-or-later
// The search screen "Günlükte Ara": typed words find the entries that hold them, the latest written first; a chosen
// result is shown in the main screen, brought to the front, as choosing it in the entry list does, with every place of
// the words marked. Beside them stand the diary's tags, the most used first; choosing one searches for it.
#pragma once

#include "Navigator.h"
#include "Screen.h"
#include "SearchWorker.h"
#include "Session.h"

#include <functional>

class DiaryYears;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

class GunlukteAra final : public Screen {
    Q_OBJECT
public:
    // `showFound` shows an entry in the main screen by its number, with the places its function finds marked;
    // it answers false when the diary no longer holds the entry.
    using ShowFound = std::function<bool(qint64 number, const Navigator::FindPlaces& find)>;

    // The session's key opens the entries. The tags come from the index of `years`, once it is built and whenever
    // it changes. The screen opens over the middle of `owner`.
    GunlukteAra(Services& services, Session& session, DiaryYears& years, ShowFound showFound,
                const QWidget* owner = nullptr);

    // Puts the focus in the text box with its text selected, so that typing starts a new search.
    void focusSearchBox();
    // Whether a search, a cancelled one too, has yet to end; once none has, no result arrives any more.
    bool hasSearchLeft() const { return worker_.hasThreadLeft(); }
    bool hasResults() const;

public slots:
    // Every change of the text or of the mark rule cancels the running search and starts a new one.
    void TxtAra_Change();
    // Shows the chosen result in the main screen, every place of the searched words marked.
    void LstSonuc_DblClick();
    // Chooses and shows the result after the chosen one, or before it; past the last comes the first again, as
    // F3 goes on from the top in an editor. With none chosen, the first or the last.
    void showNextResult();
    void showPreviousResult();
    // Searches for the chosen tag.
    void LstEtiket_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing cancels the search and lets go of the key at once.
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseFirstResultIfNone();
    void showResultAfter(int step);
    void addHit(const SearchHit& hit);
    void showProgress(qint64 done, qint64 total);
    void showTally(const SearchTally& tally);
    void showFailure(int number, const QString& description);
    void showTags();

    QLabel* Label1;
    QLineEdit* TxtAra;
    QCheckBox* ChkIsaret;
    QTreeWidget* LstSonuc;
    QProgressBar* PrgArama;
    QLabel* LblDurum;
    QLabel* Label2;
    QListWidget* LstEtiket;

    Session& session_;
    DiaryYears& years_;
    ShowFound showFound_;
    SearchWorker worker_;
};
