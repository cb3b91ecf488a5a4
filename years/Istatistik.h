// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics screen "İstatistik": entries and words per year (or per month of a chosen year) as bar charts,
// the totals, the longest run of days written and the busiest weekday, from the session's index of the years.
#pragma once

#include "Screen.h"

#include <memory>

class DiaryYears;
class QChartView;
class QComboBox;
class QLabel;
class YearsIndex;

class Istatistik final : public Screen {
    Q_OBJECT
public:
    // Shows `years`' index, and a new one whenever it changes. The screen opens over the middle of `owner`.
    Istatistik(Services& services, DiaryYears& years, const QWidget* owner = nullptr);

public slots:
    // Switches the charts between the years and the months of the chosen year.
    void CmbYil_Click();

private:
    void showIndex();
    void fillYears();
    void showTexts();

    QLabel* LblDurum;
    QWidget* Icerik;
    QLabel* Label1;
    QComboBox* CmbYil;
    QChartView* ChrKayit;
    QChartView* ChrSozcuk;
    QLabel* LblToplamKayit;
    QLabel* LblToplamSozcuk;
    QLabel* LblSeri;
    QLabel* LblHaftaGunu;
    QLabel* LblTarihsiz;

    DiaryYears& years_;
    std::shared_ptr<const YearsIndex> index_;
};
