// SPDX-License-Identifier: GPL-3.0-or-later
#include "Istatistik.h"

#include "Accessibility.h"
#include "Controls.h"
#include "DiaryYears.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QLocale turkish() {
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

// The bars of one chart: a name for each, its value, and the word its values count ("kayıt", "sözcük").
struct Bars {
    QString title{};
    QStringList names{};
    // As said in full where the axis shows a short name (the months).
    QStringList spokenNames{};
    QList<qint64> values{};
    QString unit{};
};

// The values of the bars in text, for those who do not see the chart: "2024: 120 kayıt, 2025: 98 kayıt".
QString describe(const Bars& bars) {
    if (bars.values.isEmpty())
        return QStringLiteral("Hiç kayıt yok");
    QStringList parts;
    for (qsizetype i = 0; i < bars.values.size(); ++i)
        parts << QStringLiteral("%1: %2 %3").arg(bars.spokenNames[i]).arg(bars.values[i]).arg(bars.unit);
    return parts.join(QStringLiteral(", "));
}

void showBars(QChartView* view, const Bars& bars) {
    auto* set = new QBarSet(bars.title);
    qint64 highest = 0;
    for (const qint64 value : bars.values) {
        set->append(qreal(value));
        highest = std::max(highest, value);
    }
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(bars.title);
    chart->legend()->hide();
    auto* names = new QBarCategoryAxis;
    names->append(bars.names);
    chart->addAxis(names, Qt::AlignBottom);
    series->attachAxis(names);
    auto* counts = new QValueAxis;
    // Whole numbers at about five steps, so that no label repeats.
    const qint64 step = std::max<qint64>(1, (highest + 4) / 5);
    counts->setTickType(QValueAxis::TicksDynamic);
    counts->setTickAnchor(0);
    counts->setTickInterval(qreal(step));
    counts->setRange(0, qreal(std::max<qint64>(1, (highest + step - 1) / step) * step));
    counts->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
    // The view owns its chart and deletes the one it showed before.
    view->setChart(chart);
    view->setAccessibleName(bars.title);
    view->setAccessibleDescription(describe(bars));
}

QLabel* textLine(QWidget* parent, const char* name) {
    auto* line = Controls::place<QLabel>(parent, name, {});
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return line;
}
} // namespace

Istatistik::Istatistik(Services& services, DiaryYears& years, const QWidget* owner)
    : Screen(services)
    , years_(years) {
    setWindowFlags(Qt::Tool);
    closeOnEscape();
    setWindowTitle(QStringLiteral("İstatistik"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    resize(760, 620);

    LblDurum = Controls::place<QLabel>(this, "LblDurum", {});
    Icerik = Controls::place<QWidget>(this, "Icerik", {});
    Label1 = Controls::place<QLabel>(Icerik, "Label1", {});
    Label1->setText(QStringLiteral("&Dönem :"));
    CmbYil = Controls::place<QComboBox>(Icerik, "CmbYil", {});
    Accessibility::nameAfterLabel(CmbYil, Label1);
    ChrKayit = Controls::place<QChartView>(Icerik, "ChrKayit", {});
    ChrSozcuk = Controls::place<QChartView>(Icerik, "ChrSozcuk", {});
    for (QChartView* view : {ChrKayit, ChrSozcuk}) {
        view->setRenderHint(QPainter::Antialiasing);
        // Reached with Tab, so that a screen reader reads the values in its description.
        view->setFocusPolicy(Qt::StrongFocus);
        view->setMinimumHeight(200);
    }
    LblToplamKayit = textLine(Icerik, "LblToplamKayit");
    LblToplamSozcuk = textLine(Icerik, "LblToplamSozcuk");
    LblSeri = textLine(Icerik, "LblSeri");
    LblHaftaGunu = textLine(Icerik, "LblHaftaGunu");
    LblTarihsiz = textLine(Icerik, "LblTarihsiz");

    auto* content = new QGridLayout(Icerik);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(Label1, 0, 0);
    content->addWidget(CmbYil, 0, 1);
    content->setColumnStretch(1, 1);
    content->addWidget(ChrKayit, 1, 0, 1, 2);
    content->addWidget(ChrSozcuk, 2, 0, 1, 2);
    int row = 3;
    for (QLabel* line : {LblToplamKayit, LblToplamSozcuk, LblSeri, LblHaftaGunu, LblTarihsiz})
        content->addWidget(line, row++, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblDurum);
    layout->addWidget(Icerik, 1);

    connect(CmbYil, &QComboBox::currentIndexChanged, this, &Istatistik::CmbYil_Click);
    connect(&years_, &DiaryYears::changed, this, &Istatistik::showIndex);
    showIndex();

    Controls::centreOver(this, owner);
}

void Istatistik::showIndex() {
    index_ = years_.index();
    LblDurum->setVisible(!index_);
    Icerik->setVisible(index_ != nullptr);
    if (!index_) {
        // Nothing of an index that went with the session stays on the screen.
        LblDurum->setText(QStringLiteral("Hazırlanıyor…"));
        const QSignalBlocker quiet(CmbYil);
        CmbYil->clear();
        for (QChartView* view : {ChrKayit, ChrSozcuk}) {
            view->setChart(new QChart);
            view->setAccessibleDescription({});
        }
        for (QLabel* line : {LblToplamKayit, LblToplamSozcuk, LblSeri, LblHaftaGunu, LblTarihsiz})
            line->clear();
        return;
    }
    LblDurum->clear();
    fillYears();
    showTexts();
    CmbYil_Click();
}

void Istatistik::fillYears() {
    const QVariant chosen = CmbYil->currentData();
    const QSignalBlocker quiet(CmbYil);
    CmbYil->clear();
    CmbYil->addItem(QStringLiteral("Bütün yıllar"), 0);
    for (const int year : index_->years())
        CmbYil->addItem(QString::number(year), year);
    // The year chosen before stays chosen while the diary still has it.
    const int again = CmbYil->findData(chosen);
    CmbYil->setCurrentIndex(again > 0 ? again : 0);
}

void Istatistik::CmbYil_Click() {
    if (!index_)
        return;
    const int year = CmbYil->currentData().toInt();
    Bars entries{.unit = QStringLiteral("kayıt")};
    Bars words{.unit = QStringLiteral("sözcük")};
    if (year == 0) {
        entries.title = QStringLiteral("Yıllara göre kayıt sayısı");
        words.title = QStringLiteral("Yıllara göre sözcük sayısı");
        for (const int each : index_->years()) {
            const YearsTally tally = index_->year(each);
            entries.names << QString::number(each);
            entries.values << tally.entries;
            words.values << tally.words;
        }
        entries.spokenNames = entries.names;
    } else {
        entries.title = QStringLiteral("%1 yılında aylara göre kayıt sayısı").arg(year);
        words.title = QStringLiteral("%1 yılında aylara göre sözcük sayısı").arg(year);
        const QLocale locale = turkish();
        for (int month = 1; month <= 12; ++month) {
            const YearsTally tally = index_->month(year, month);
            entries.names << locale.standaloneMonthName(month, QLocale::ShortFormat);
            entries.spokenNames << locale.standaloneMonthName(month, QLocale::LongFormat);
            entries.values << tally.entries;
            words.values << tally.words;
        }
    }
    words.names = entries.names;
    words.spokenNames = entries.spokenNames;
    showBars(ChrKayit, entries);
    showBars(ChrSozcuk, words);
}

void Istatistik::showTexts() {
    LblToplamKayit->setText(QStringLiteral("Toplam kayıt: %1").arg(index_->entryCount()));
    LblToplamSozcuk->setText(QStringLiteral("Toplam sözcük: %1").arg(index_->totalWords()));

    const DayStreak streak = index_->longestStreak();
    LblSeri->setText(streak.days == 0
                         ? QStringLiteral("En uzun seri: yok")
                         : QStringLiteral("En uzun seri: %1 gün (%2 - %3)")
                               .arg(streak.days)
                               .arg(streak.first.toString(kDateFormat), streak.last.toString(kDateFormat)));

    const std::optional<BusiestWeekday> busiest = index_->busiestWeekday();
    LblHaftaGunu->setText(busiest ? QStringLiteral("En çok yazılan gün: %1 (%2 kayıt)")
                                        .arg(turkish().standaloneDayName(busiest->weekday, QLocale::LongFormat))
                                        .arg(busiest->entries)
                                  : QStringLiteral("En çok yazılan gün: yok"));

    const auto undated = qint64(index_->undatedEntries().size());
    LblTarihsiz->setText(QStringLiteral("Tarihi okunamayan kayıt: %1").arg(undated));
    LblTarihsiz->setVisible(undated > 0);
}
