// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar: a month in Turkish with the days that hold entries marked (all of them, or those with a chosen tag),
// the entries of the chosen day, the entries whose date names no day, and "Geçmişte bugün". Choosing an entry shows
// it in the main screen, as choosing it in the list does.
#pragma once

#include "DiaryYears.h"
#include "Navigator.h"
#include "Screen.h"
#include "Session.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
struct Entry;

class Takvim final : public Screen {
    Q_OBJECT
public:
    // Whether "Geçmişte bugün" opens by itself after the login, as kept in the diary; off when it does not open.
    static bool showsAtLogin(const QString& programFolder, const DiaryKey& key);

    Takvim(Services& services, Session& session, Navigator& navigator, DiaryYears& years,
           const QWidget* owner = nullptr);

    void Form_Load() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    QCalendarWidget* TakvimAlani;
    QComboBox* CmbEtiket;
    QLabel* LblGun;
    QListWidget* LstGun;
    QLabel* LblGecmis;
    QListWidget* LstGecmis;
    QCheckBox* ChkGiristeGoster;
    QLabel* LblTarihsiz;
    QListWidget* LstTarihsiz;
    QLabel* LblDurum;

private:
    void buildLayout();
    // Everything the index gives, afresh: the tags, the marks of the month shown, the lists.
    void showIndex();
    void fillTags();
    void markMonth();
    void listDay();
    void listOnThisDay();
    void listUndated();
    // Whether the day counts for the chosen tag (every day with entries when none is chosen).
    std::vector<qint64> shownEntriesOn(QDate day) const;
    // "time — first line" of each entry, read and opened now; the list of a day shows no more than that.
    void addEntryItems(QListWidget* list, const std::vector<qint64>& numbers, bool withDate) const;
    void addEntryItem(QListWidget* list, const Entry& entry, bool withDate) const;
    // An entry gone since the index was built, with why it cannot be read.
    void addMissingEntryItem(QListWidget* list, qint64 number, bool withDate) const;
    void choose(QListWidgetItem* item);
    void keepShowingAtLogin(bool on);

    Session& session_;
    Navigator& navigator_;
    DiaryYears& years_;
    std::shared_ptr<const YearsIndex> index_;
    QList<QDate> marked_;
};
