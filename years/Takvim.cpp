// SPDX-License-Identifier: GPL-3.0-or-later
#include "Takvim.h"

#include "Controls.h"
#include "DiaryDatabase.h"
#include "DiarySettings.h"
#include "DiaryText.h"
#include "Failure.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTextCharFormat>

namespace {
constexpr int kNumberRole = Qt::UserRole;
const QString kAllDays = QStringLiteral("Bütün kayıtlı günler");
const QString kShowAtLogin = QStringLiteral("GECMISTE_BUGUN_GIRISTE");

QString firstLine(const QString& text) {
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return line.isEmpty() ? QStringLiteral("(boş)") : line.left(120);
}

QTextCharFormat markOf(qsizetype entries) {
    QTextCharFormat mark;
    mark.setFontWeight(QFont::Bold);
    mark.setBackground(QColor(255, 214, 153));
    mark.setToolTip(QStringLiteral("%1 kayıt").arg(entries));
    return mark;
}
} // namespace

Takvim::Takvim(Services& services, Session& session, Navigator& navigator, DiaryYears& years, const QWidget* owner)
    : Screen(services)
    , session_(session)
    , navigator_(navigator)
    , years_(years) {
    setObjectName(QStringLiteral("Takvim"));
    setWindowFlags(Qt::Tool);
    closeOnEscape();
    setWindowTitle(QStringLiteral("Takvim"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    resize(760, 520);
    buildLayout();
    connect(TakvimAlani, &QCalendarWidget::selectionChanged, this, &Takvim::listDay);
    connect(TakvimAlani, &QCalendarWidget::currentPageChanged, this, &Takvim::markMonth);
    connect(CmbEtiket, &QComboBox::currentIndexChanged, this, [this] {
        markMonth();
        listDay();
    });
    for (QListWidget* list : {LstGun, LstGecmis, LstTarihsiz}) {
        connect(list, &QListWidget::itemActivated, this, &Takvim::choose);
        connect(list, &QListWidget::itemClicked, this, &Takvim::choose);
    }
    connect(&years_, &DiaryYears::changed, this, &Takvim::showIndex);
    // The calendar moves by day with the arrows and by month with Page Up and Page Down; by year with Ctrl.
    if (auto* days = TakvimAlani->findChild<QAbstractItemView*>())
        days->installEventFilter(this);
    Controls::centreOver(this, owner);
}

void Takvim::buildLayout() {
    TakvimAlani = Controls::place<QCalendarWidget>(this, "TakvimAlani", {});
    TakvimAlani->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    TakvimAlani->setFirstDayOfWeek(Qt::Monday);
    TakvimAlani->setGridVisible(true);
    TakvimAlani->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    TakvimAlani->setSelectedDate(services_.clock.now().date());
    CmbEtiket = Controls::place<QComboBox>(this, "CmbEtiket", {});
    auto* tagLabel = new QLabel(QStringLiteral("&Etiket:"), this);
    tagLabel->setBuddy(CmbEtiket);
    LblGun = Controls::place<QLabel>(this, "LblGun", {});
    LstGun = Controls::place<QListWidget>(this, "LstGun", {});
    LblGun->setBuddy(LstGun);
    LblGecmis = Controls::place<QLabel>(this, "LblGecmis", {});
    LblGecmis->setText(QStringLiteral("&Geçmişte bugün"));
    LstGecmis = Controls::place<QListWidget>(this, "LstGecmis", {});
    LblGecmis->setBuddy(LstGecmis);
    ChkGiristeGoster = Controls::place<QCheckBox>(this, "ChkGiristeGoster", {});
    ChkGiristeGoster->setText(QStringLiteral("Girişten sonra gö&ster (geçmişte bugün bir kayıt varsa)"));
    LblTarihsiz = Controls::place<QLabel>(this, "LblTarihsiz", {});
    LblTarihsiz->setText(QStringLiteral("Tarihi okunamayan kayıtlar"));
    LstTarihsiz = Controls::place<QListWidget>(this, "LstTarihsiz", {});
    LblTarihsiz->setBuddy(LstTarihsiz);
    LblDurum = Controls::place<QLabel>(this, "LblDurum", {});

    auto* layout = new QGridLayout(this);
    layout->addWidget(TakvimAlani, 0, 0, 4, 1);
    layout->addWidget(tagLabel, 4, 0);
    layout->addWidget(CmbEtiket, 5, 0);
    layout->addWidget(LblGun, 0, 1);
    layout->addWidget(LstGun, 1, 1);
    layout->addWidget(LblGecmis, 2, 1);
    layout->addWidget(LstGecmis, 3, 1);
    layout->addWidget(ChkGiristeGoster, 4, 1);
    layout->addWidget(LblTarihsiz, 5, 1);
    layout->addWidget(LstTarihsiz, 6, 1);
    layout->addWidget(LblDurum, 7, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

bool Takvim::showsAtLogin(const QString& programFolder, const DiaryKey& key) {
    try {
        return DiarySettings::read(DiaryDatabase::inFolder(programFolder), key, kShowAtLogin) == QStringLiteral("1");
    } catch (const Failure&) {
        return false;
    }
}

void Takvim::keepShowingAtLogin(bool on) {
    try {
        DiarySettings::write(DiaryDatabase::inFolder(programFolder()), *session_.key(), kShowAtLogin,
                             on ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const Failure& failure) {
        LblDurum->setText(QStringLiteral("Ayar kaydedilemedi: ") + failure.description());
    }
}

bool Takvim::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_PageUp;
        if ((back || key->key() == Qt::Key_PageDown) && key->modifiers() == Qt::ControlModifier) {
            TakvimAlani->setSelectedDate(TakvimAlani->selectedDate().addYears(back ? -1 : 1));
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void Takvim::Form_Load() {
    ChkGiristeGoster->setChecked(session_.key() && showsAtLogin(programFolder(), *session_.key()));
    connect(ChkGiristeGoster, &QCheckBox::toggled, this, &Takvim::keepShowingAtLogin);
    showIndex();
    TakvimAlani->setFocus();
}

void Takvim::showIndex() {
    index_ = years_.index();
    LblDurum->setText(!index_ ? QStringLiteral("Hazırlanıyor…")
                      : years_.unopened() > 0
                          ? QStringLiteral("%1 kayıt açılamadı; takvimde yok.").arg(years_.unopened())
                          : QString());
    fillTags();
    markMonth();
    listDay();
    listOnThisDay();
    listUndated();
}

void Takvim::fillTags() {
    const QString chosen = CmbEtiket->currentData().toString();
    const QSignalBlocker quiet(CmbEtiket);
    CmbEtiket->clear();
    CmbEtiket->addItem(kAllDays);
    if (index_)
        for (const TagSummary& tag : index_->tags())
            CmbEtiket->addItem(QStringLiteral("#%1 (%2)").arg(tag.spelling).arg(tag.entries), tag.key);
    CmbEtiket->setCurrentIndex(std::max(0, CmbEtiket->findData(chosen)));
}

std::vector<qint64> Takvim::shownEntriesOn(QDate day) const {
    std::vector<qint64> entries = index_ ? index_->entriesOn(day) : std::vector<qint64>();
    const QString tag = CmbEtiket->currentData().toString();
    if (tag.isEmpty() || !index_)
        return entries;
    const std::vector<qint64> tagged = index_->entriesTagged(tag);
    std::erase_if(entries, [&](qint64 number) { return !std::binary_search(tagged.begin(), tagged.end(), number); });
    return entries;
}

void Takvim::markMonth() {
    for (const QDate& day : std::exchange(marked_, {}))
        TakvimAlani->setDateTextFormat(day, {});
    const QDate first(TakvimAlani->yearShown(), TakvimAlani->monthShown(), 1);
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        const std::vector<qint64> entries = shownEntriesOn(day);
        if (entries.empty())
            continue;
        TakvimAlani->setDateTextFormat(day, markOf(qsizetype(entries.size())));
        marked_ << day;
    }
}

void Takvim::addEntryItems(QListWidget* list, const std::vector<qint64>& numbers, bool withDate) const {
    std::vector<Entry> entries;
    try {
        entries = DiaryDatabase::inFolder(programFolder()).fetchEntries(numbers);
    } catch (const Failure&) {
        // Each entry then says for itself why it cannot be read.
    }
    auto found = entries.begin();
    for (const qint64 number : numbers) {
        if (found != entries.end() && found->number == number)
            addEntryItem(list, *found++, withDate);
        else
            addMissingEntryItem(list, number, withDate);
    }
}

void Takvim::addEntryItem(QListWidget* list, const Entry& entry, bool withDate) const {
    auto* item = new QListWidgetItem(list);
    item->setData(kNumberRole, entry.number);
    QString text;
    try {
        text = firstLine(Vault::coz(*session_.key(), entry.sealedText, entry.place()));
    } catch (const Failure&) {
        text = QStringLiteral("(açılamadı)");
    }
    item->setText((withDate ? entry.date + QStringLiteral(" ") : QString()) + entry.time + QStringLiteral(" — ") +
                  text);
}

void Takvim::addMissingEntryItem(QListWidget* list, qint64 number, bool withDate) const {
    try {
        addEntryItem(list, DiaryDatabase::inFolder(programFolder()).fetchEntry(number), withDate);
    } catch (const Failure& failure) {
        // Deleted since the index was built: the next build drops it.
        auto* item = new QListWidgetItem(list);
        item->setData(kNumberRole, number);
        item->setText(QStringLiteral("%1 numaralı kayıt okunamadı: %2").arg(number).arg(failure.description()));
    }
}

void Takvim::listDay() {
    const QDate day = TakvimAlani->selectedDate();
    LstGun->clear();
    const std::vector<qint64> entries = shownEntriesOn(day);
    LblGun->setText(QStringLiteral("%1: %2 kayıt").arg(DiaryText::date(QDateTime(day, QTime()))).arg(entries.size()));
    if (session_.key())
        addEntryItems(LstGun, entries, false);
}

void Takvim::listOnThisDay() {
    LstGecmis->clear();
    if (!index_ || !session_.key())
        return;
    std::vector<qint64> numbers;
    for (const DayEntries& day : index_->onThisDay(services_.clock.now().date()))
        numbers.insert(numbers.end(), day.entries.begin(), day.entries.end());
    addEntryItems(LstGecmis, numbers, true);
    if (LstGecmis->count() == 0)
        LstGecmis->addItem(QStringLiteral("Önceki yıllarda bugün yazılmış bir kayıt yok."));
}

void Takvim::listUndated() {
    LstTarihsiz->clear();
    const bool any = index_ && !index_->undatedEntries().empty();
    LblTarihsiz->setVisible(any);
    LstTarihsiz->setVisible(any);
    if (!any || !session_.key())
        return;
    addEntryItems(LstTarihsiz, index_->undatedEntries(), true);
}

void Takvim::choose(QListWidgetItem* item) {
    const QVariant number = item->data(kNumberRole);
    if (number.isValid() && !navigator_.showEntry(number.toLongLong()))
        LblDurum->setText(QStringLiteral("Kayıt gösterilemedi: ana ekran kapalı ya da kayıt artık günlükte yok."));
}
