// SPDX-License-Identifier: GPL-3.0-or-later
#include "GunlukteAra.h"

#include "Accessibility.h"
#include "Controls.h"
#include "DiaryDatabase.h"
#include "DiaryYears.h"
#include "TextMatcher.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTreeWidget>

namespace {
// These index the columns in the order of the header labels and of the strings that addHit gives
// each row; the three must change together.
enum Column { DateColumn, TimeColumn, ExcerptColumn };

// Builds the closing status line: 3 found and 1 unopened give "3 kayıt bulundu, 1 kayıt
// açılamadı". The unopened part is left out when it is zero.
QString describeTally(const SearchTally& tally) {
    if (tally.searched == 0)
        return QStringLiteral("Günlükte hiç kayıt yok");
    QString text = tally.found == 0 ? QStringLiteral("Hiçbir kayıtta bulunamadı")
                                    : QStringLiteral("%1 kayıt bulundu").arg(tally.found);
    if (tally.unopened > 0)
        text += QStringLiteral(", %1 kayıt açılamadı").arg(tally.unopened);
    return text;
}

// The most used tags first; tags used equally often in the Turkish alphabetical order of their spelling.
void sortTags(std::vector<TagSummary>& tags) {
    // The locale is named outright, so the order does not depend on the system's language.
    QCollator turkish(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::sort(tags.begin(), tags.end(), [&turkish](const TagSummary& a, const TagSummary& b) {
        if (a.entries != b.entries)
            return a.entries > b.entries;
        const int order = turkish.compare(a.spelling, b.spelling);
        // The key decides where the collator calls two spellings equal; std::sort is not stable
        // and could otherwise place them either way.
        return order != 0 ? order < 0 : a.key < b.key;
    });
}
} // namespace

GunlukteAra::GunlukteAra(Services& services, Session& session, DiaryYears& years, ShowFound showFound,
                         const QWidget* owner)
    : Screen(services)
    , session_(session)
    , years_(years)
    , showFound_(std::move(showFound)) {
    // A window of its own, not a tool window: window managers keep a tool window above every window of the program,
    // so the main screen could never come in front of it to show the chosen entry.
    setWindowFlags(Qt::Window);
    closeOnEscape();
    setWindowTitle(QStringLiteral("Günlükte Ara"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    resize(900, 440);

    Label1 = Controls::place<QLabel>(this, "Label1", {});
    Label1->setText(QStringLiteral("&Aranacak sözcükler :"));
    TxtAra = Controls::place<QLineEdit>(this, "TxtAra", {});
    TxtAra->setPlaceholderText(QStringLiteral("sözcükler ya da \"tırnak içinde bir söz\""));
    TxtAra->setClearButtonEnabled(true);
    Label1->setBuddy(TxtAra);
    ChkIsaret = Controls::place<QCheckBox>(this, "ChkIsaret", {});
    ChkIsaret->setText(QStringLiteral("Türkçe harfleri a&yırt et (ş ile s, ü ile u ayrı sayılır)"));
    LstSonuc = Controls::place<QTreeWidget>(this, "LstSonuc", {});
    LstSonuc->setHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Geçtiği yer")});
    LstSonuc->setRootIsDecorated(false);
    LstSonuc->setUniformRowHeights(true);
    LstSonuc->setAllColumnsShowFocus(true);
    LstSonuc->setSelectionMode(QAbstractItemView::SingleSelection);
    LstSonuc->header()->setStretchLastSection(true);
    LstSonuc->header()->resizeSection(DateColumn, 90);
    LstSonuc->header()->resizeSection(TimeColumn, 70);
    PrgArama = Controls::place<QProgressBar>(this, "PrgArama", {});
    PrgArama->setRange(0, 1);
    PrgArama->setValue(0);
    Label2 = Controls::place<QLabel>(this, "Label2", {});
    Label2->setText(QStringLiteral("&Etiketler :"));
    LstEtiket = Controls::place<QListWidget>(this, "LstEtiket", {});
    LstEtiket->setSelectionMode(QAbstractItemView::SingleSelection);
    Accessibility::nameAfterLabel(LstEtiket, Label2);
    LblDurum = Controls::place<QLabel>(this, "LblDurum", {});

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(TxtAra, 0, 1);
    layout->addWidget(ChkIsaret, 1, 1);
    layout->addWidget(LstSonuc, 2, 0, 1, 2);
    layout->addWidget(PrgArama, 3, 0);
    layout->addWidget(LblDurum, 3, 1);
    layout->addWidget(Label2, 0, 2);
    layout->addWidget(LstEtiket, 1, 2, 3, 1);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(2, 1);

    connect(TxtAra, &QLineEdit::textChanged, this, &GunlukteAra::TxtAra_Change);
    connect(ChkIsaret, &QCheckBox::toggled, this, &GunlukteAra::TxtAra_Change);
    connect(LstSonuc, &QTreeWidget::itemDoubleClicked, this, &GunlukteAra::LstSonuc_DblClick);
    connect(LstEtiket, &QListWidget::itemClicked, this, &GunlukteAra::LstEtiket_Click);
    // Enter on a tag chooses it too.
    connect(LstEtiket, &QListWidget::itemActivated, this, &GunlukteAra::LstEtiket_Click);
    connect(&years_, &DiaryYears::changed, this, &GunlukteAra::showTags);
    showTags();
    TxtAra->installEventFilter(this);
    LstSonuc->installEventFilter(this);
    connect(&worker_, &SearchWorker::found, this, &GunlukteAra::addHit);
    connect(&worker_, &SearchWorker::progressed, this, &GunlukteAra::showProgress);
    connect(&worker_, &SearchWorker::finished, this, &GunlukteAra::showTally);
    connect(&worker_, &SearchWorker::failed, this, &GunlukteAra::showFailure);
    // A search running when the key is replaced (a password change) starts again with the new one.
    // The key goes with the session: a search still running is stopped and waited for.
    connect(&session_, &Session::ending, this, [this] { worker_.cancelAndWait(); });
    connect(&session_, &Session::keyReplaced, this, [this] {
        if (worker_.isRunning())
            TxtAra_Change();
    });
    // Entries saved, edited or deleted meanwhile: the words are searched for again, so that the results' lines and
    // their matches are those of the current texts.
    connect(&session_, &Session::entriesChanged, this, [this] {
        if (!TxtAra->text().isEmpty())
            TxtAra_Change();
    });

    Controls::centreOver(this, owner);
}

void GunlukteAra::focusSearchBox() {
    activateWindow();
    TxtAra->setFocus();
    TxtAra->selectAll();
}

bool GunlukteAra::hasResults() const {
    return LstSonuc->topLevelItemCount() > 0;
}

// Resets the list and the bar before deciding whether to search, so an emptied text box also
// removes the old results.
void GunlukteAra::TxtAra_Change() {
    worker_.cancel();
    LstSonuc->clear();
    PrgArama->setRange(0, 1);
    PrgArama->setValue(0);
    const QString typed = TxtAra->text();
    const DiaryKeyPtr key = session_.key();
    // This matcher only tells whether the text holds anything to search for; the worker builds its
    // own from `typed`.
    if (!key || TextMatcher(typed).isEmpty()) {
        LblDurum->clear();
        return;
    }
    LblDurum->setText(QStringLiteral("Aranıyor…"));
    // A busy bar until the first progress report tells how many entries there are.
    PrgArama->setRange(0, 0);
    // Everything the search needs from the widgets is read here, because the search thread must
    // not touch them.
    worker_.start(DiaryDatabase::inFolder(programFolder()).path(), key, typed,
                  ChkIsaret->isChecked() ? MarkRule::Respect : MarkRule::Ignore);
}

// Starts no search itself: setText emits textChanged, which leads to TxtAra_Change. The spelling
// comes from the item's data, since the visible text also carries the count, as in "#yaz (12)".
void GunlukteAra::LstEtiket_Click() {
    if (const QListWidgetItem* item = LstEtiket->currentItem())
        TxtAra->setText(QLatin1Char('#') + item->data(Qt::UserRole).toString());
}

// The list is cleared before the index is asked for, so while there is no index it stays empty
// rather than out of date.
void GunlukteAra::showTags() {
    LstEtiket->clear();
    const std::shared_ptr<const YearsIndex> index = years_.index();
    if (!index)
        return;
    std::vector<TagSummary> tags = index->tags();
    sortTags(tags);
    for (const TagSummary& tag : tags) {
        // Given the list as its parent, the item is appended to it and owned by it, which keeps
        // the sorted order.
        auto* item = new QListWidgetItem(QStringLiteral("#%1 (%2)").arg(tag.spelling).arg(tag.entries), LstEtiket);
        item->setData(Qt::UserRole, tag.spelling);
    }
}

void GunlukteAra::LstSonuc_DblClick() {
    const QTreeWidgetItem* item = LstSonuc->currentItem();
    if (!item)
        return;
    // The words of the search that found the results: a change of them empties the list.
    const auto find = [typed = TxtAra->text(),
                       marks = ChkIsaret->isChecked() ? MarkRule::Respect : MarkRule::Ignore](const QString& text) {
        std::vector<Navigator::FoundPlace> places;
        for (const TextMatcher::Span& span : TextMatcher(typed, marks).everyMatch(text))
            places.push_back({span.start, span.end});
        return places;
    };
    if (!showFound_(item->data(DateColumn, Qt::UserRole).toLongLong(), find))
        LblDurum->setText(QStringLiteral("Bu kayıt günlükte artık yok"));
}

void GunlukteAra::showNextResult() {
    showResultAfter(1);
}

void GunlukteAra::showPreviousResult() {
    showResultAfter(-1);
}

void GunlukteAra::showResultAfter(int step) {
    const int count = LstSonuc->topLevelItemCount();
    if (count == 0)
        return;
    QTreeWidgetItem* current = LstSonuc->currentItem();
    const int row =
        current ? (LstSonuc->indexOfTopLevelItem(current) + step + count) % count : (step > 0 ? 0 : count - 1);
    LstSonuc->setCurrentItem(LstSonuc->topLevelItem(row));
    LstSonuc_DblClick();
}

// Returning true consumes the key, so the widget does not handle it as well; all other events go
// on to the base class.
bool GunlukteAra::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == LstSonuc && enter) {
            LstSonuc_DblClick();
            return true;
        }
        // With no results, Down and Enter are left to the text box, and chooseFirstResultIfNone is
        // not called on an empty list.
        const bool hasResults = LstSonuc->topLevelItemCount() > 0;
        // Down from the text box goes on to the results.
        if (watched == TxtAra && key == Qt::Key_Down && hasResults) {
            chooseFirstResultIfNone();
            LstSonuc->setFocus();
            return true;
        }
        // Enter in the text box shows the result the user moved to, or else the first one.
        if (watched == TxtAra && enter && hasResults) {
            chooseFirstResultIfNone();
            LstSonuc_DblClick();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

// Keeps a row the user has already moved to. The list must hold at least one row.
void GunlukteAra::chooseFirstResultIfNone() {
    if (!LstSonuc->currentItem())
        LstSonuc->setCurrentItem(LstSonuc->topLevelItem(0));
}

void GunlukteAra::closeEvent(QCloseEvent* event) {
    // Only asks the search to stop, without waiting as the end of the session does; hasSearchLeft
    // tells when it has really ended.
    worker_.cancel();
    Screen::closeEvent(event);
}

// Rows are appended as hits arrive, so the list keeps the order in which the search reports them.
// The tree owns the item.
void GunlukteAra::addHit(const SearchHit& hit) {
    auto* item = new QTreeWidgetItem({hit.date, hit.time, hit.excerpt});
    item->setData(DateColumn, Qt::UserRole, hit.number);
    item->setToolTip(ExcerptColumn, hit.excerpt);
    LstSonuc->addTopLevelItem(item);
}

void GunlukteAra::showProgress(qint64 done, qint64 total) {
    // The bar counts in thousandths, so a diary of any size fits its int range.
    PrgArama->setRange(0, 1000);
    // Multiplying first keeps the fraction: 250 of 2000 gives 125, while dividing first would give
    // 0 until the end. A total of 0 shows a full bar and avoids dividing by zero.
    PrgArama->setValue(total > 0 ? int(done * 1000 / total) : 1000);
}

void GunlukteAra::showTally(const SearchTally& tally) {
    // The range is set again because a search may finish before any progress report, with the bar
    // still busy.
    PrgArama->setRange(0, 1000);
    PrgArama->setValue(1000);
    LblDurum->setText(describeTally(tally));
}

void GunlukteAra::showFailure(int number, const QString& description) {
    // Takes the bar out of its busy state and empties it. Rows found before the failure stay in
    // the list.
    PrgArama->setRange(0, 1);
    PrgArama->setValue(0);
    LblDurum->setText(QStringLiteral("Arama yapılamadı: %1 (Hata Numarası : %2)").arg(description).arg(number));
}
