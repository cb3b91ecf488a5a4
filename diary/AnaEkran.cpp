// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnaEkran.h"

#include "AnaEkranMenuBar.h"
#include "ClockFields.h"
#include "CommandTable.h"
#include "Controls.h"
#include "DiaryDatabase.h"
#include "DiaryText.h"
#include "DraftKeeper.h"
#include "EntryList.h"
#include "EntryPrinter.h"
#include "EntryShapes.h"
#include "EntryTextArea.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "FailureReport.h"
#include "ListRows.h"
#include "TextAreaSpelling.h"
#include "TextSize.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
using FailureNumber::kNoPrinter;
using FailureNumber::kTypeMismatch;

int selectedRow(const QListWidget* list) {
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}
} // namespace

AnaEkran::AnaEkran(Services& services, Navigator& navigator, Session& session, const CommandTable& commands,
                   TypingPause* draftPause)
    : Screen(services)
    , navigator_(navigator)
    , session_(session)
    , commands_(commands) {
    setWindowTitle(QStringLiteral("Korvanis Türvük V1.0.1 - Powered by Korvanis with Yelkovan_Tim"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    resize(1016, 547);
    client_ = new ClientArea(this);
    client_->setObjectName(QStringLiteral("AnaEkranClientArea"));
    ui_.build(client_);
    draft_ = new DraftKeeper(
        database(),
        [this] {
            // Typing into a shown entry that the screen has not turned into its edit yet is kept as that edit.
            textTyped();
            return unsavedDraft();
        },
        [this] { return session_.key(); }, this, draftPause);
    connect(ui_.YaziAlani->document(), &QTextDocument::undoCommandAdded, this, [this] {
        if (!placingText_)
            typedSinceShown_ = true;
    });
    connect(ui_.YaziAlani, &QPlainTextEdit::textChanged, this, [this] {
        if (placingText_)
            return;
        draft_->typed();
        // After the key or the paste is done with the text area, not in the middle of its own edit.
        if (!ui_.Command1->isEnabled())
            QMetaObject::invokeMethod(this, &AnaEkran::textTyped, Qt::QueuedConnection);
    });
    connect(draft_, &DraftKeeper::failed, this, [this](const QString& description) {
        ui_.showNotice(QStringLiteral("Taslak yazılamadı: ") + description);
    });
    clockFields_ = new ClockFields(services_.clock, ui_.TxtTarih, ui_.TxtSaat, this);

    spelling_ = new TextAreaSpelling(
        ui_.YaziAlani, database(), [this] { return session_.key(); }, services_.dictionaryFolders,
        services_.dictionaries, this);
    connect(spelling_, &TextAreaSpelling::notice, this, [this](const QString& line) { ui_.showNotice(line); });
    // Made during the login, before the key was there (DiaryProgram::prepareMain): the kept switch is read now.
    connect(&session_, &Session::begun, spelling_, &TextAreaSpelling::readKept);

    textSize_ = new TextSize(
        ui_.YaziAlani, ui_.List1, database(), [this] { return session_.key(); }, this);
    connect(textSize_, &TextSize::notice, this, [this](const QString& line) { ui_.showNotice(line); });
    connect(&session_, &Session::begun, textSize_, &TextSize::readKept);
    textSize_->readKept();

    connect(ui_.List1, &QListWidget::itemSelectionChanged, this, &AnaEkran::List1_Click);
    connect(ui_.List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Choosing the entry already chosen fetches it afresh; a click on another one changed the selection.
        if (ui_.List1->row(item) == rowSelectedAtPress_)
            List1_Click();
    });
    ui_.List1->viewport()->installEventFilter(this);
    ui_.Image2->installEventFilter(this);
    connect(ui_.Command1, &QPushButton::clicked, this, &AnaEkran::Command1_Click);
    connect(ui_.Command2, &QPushButton::clicked, this, &AnaEkran::Command2_Click);
    connect(ui_.Command3, &QPushButton::clicked, this, &AnaEkran::Command3_Click);
    connect(ui_.Command4, &QPushButton::clicked, this, &AnaEkran::Command4_Click);
    connect(ui_.Command5, &QPushButton::clicked, this, &AnaEkran::Command5_Click);
    connect(ui_.Command6, &QPushButton::clicked, this, &AnaEkran::Command6_Click);
    connect(ui_.Command7, &QPushButton::clicked, this, &AnaEkran::Command7_Click);
    connect(ui_.Command8, &QPushButton::clicked, this, &AnaEkran::Command8_Click);
    connect(ui_.Command9, &QPushButton::clicked, this, &AnaEkran::Command9_Click);

    // The functions that have no button: a shortcut anywhere in the window, the menu bar, and a context menu on the
    // entry list and on the free background (the text boxes keep their own menus).
    addCommandActions(commands_);
    placeMenuBarAboveClientArea();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showContextMenu(mapToGlobal(at)); });
    ui_.List1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_.List1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showContextMenu(ui_.List1->viewport()->mapToGlobal(at)); });

    connect(&session_, &Session::entriesChanged, this, [this](const QObject* by) {
        if (by != this)
            runReportingFailures(services_, this, [this] {
                refreshEntryList();
                showReadEntryAfresh();
            });
    });
    connect(&session_, &Session::ending, this, &AnaEkran::sessionEnding);
    connect(&session_, &Session::keyChanging, draft_, &DraftKeeper::holdStill);
    connect(&session_, &Session::keyChangeOver, draft_, &DraftKeeper::release);

    ui_.LblDurum->setText(QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    // What the rest of the program told before this screen opened, and tells while it is open, stands in the line
    // of its own under the status line.
    ui_.showNotice(session_.lastTold());
    connect(&session_, &Session::told, this, [this](const QString& line) { ui_.showNotice(line); });
    setWindowState(Qt::WindowMaximized);
}

void AnaEkran::addCommandActions(const CommandTable& commands) {
    for (const CommandTable::Item& item : commands.items())
        menuActions_.push_back(CommandTable::makeAction(this, item.command));
}

void AnaEkran::placeMenuBarAboveClientArea() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(new AnaEkranMenuBar(this, ui_, commands_, menuActions_));
    layout->addWidget(client_);
    // The client area has its size from the start, before the window is first shown.
    layout->activate();
}

void AnaEkran::sessionEnding(Session::End why) {
    // A draft that cannot be written now (a full disk, another writer holding the file) outlives the lock sealed
    // in memory and is written after the next login.
    if (why == Session::End::Lock && !draft_->keepNow() && draft_->unwritten())
        session_.keepUnwrittenDraft(*draft_->unwritten());
    unload();
}

void AnaEkran::Form_Load() {
    // The reload after a deletion empties the text area; typed text in it is kept first.
    draft_->keepNow();
    clearLists();
    leaveEditing();
    reading_.reset();
    ui_.YaziAlani->setEntryText(QString());
    if (!showPrinterLine()) {
        // Without a printer the list load is not caught here: its failure reaches the caller's report.
        loadEntries();
        return;
    }
    try {
        loadEntries();
    } catch (const Failure& failure) {
        showMessage({QStringLiteral("HATAAA VARRRR !!! ") + QStringLiteral("\n") + failure.description()});
    }
}

void AnaEkran::Form_Resize() {
    if (isMinimized())
        return;
    // The outer height of a window whose client area is the one under the menu bar: its frame around that area.
    const int outerHeight = frameGeometry().height() - height() + client_->height();
    ui_.applyLayoutRule(outerHeight * Controls::kTwipsPerPixel);
}

void AnaEkran::ListeYenile() {
    services_.pause.oneSecond();
    loadEntries();
}

void AnaEkran::List1_Click() {
    const int row = selectedRow(ui_.List1);
    if (row < 0) {
        // The hidden list never holds a choice that List1 does not show.
        ui_.List2->clearSelection();
        ui_.List2->setCurrentRow(-1);
        return;
    }
    showEntryAt(row);
}

bool AnaEkran::showEntry(qint64 number) {
    return showEntryNumbered(number) != ShownEntry::NotListed;
}

AnaEkran::ShownEntry AnaEkran::showEntryNumbered(qint64 number) {
    const QString wanted = QString::number(number);
    for (int row = 0; row < ui_.List2->count(); ++row) {
        if (ui_.List2->item(row)->text() != wanted)
            continue;
        {
            // Selected by the program: the selection change must not show the entry a second time.
            const QSignalBlocker quiet(ui_.List1);
            ui_.List1->setCurrentRow(row);
        }
        ui_.List1->scrollToItem(ui_.List1->item(row));
        return showEntryAt(row) ? ShownEntry::Shown : ShownEntry::Unread;
    }
    return ShownEntry::NotListed;
}

bool AnaEkran::showFoundEntry(qint64 number, const Navigator::FindPlaces& find) {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    const ShownEntry shown = showEntryNumbered(number);
    if (shown != ShownEntry::Shown)
        return shown != ShownEntry::NotListed;
    // The places are looked for in the entry's text only, below its date and time and the line of hyphens.
    const int textStart = ui_.YaziAlani->document()->findBlockByNumber(2).position();
    std::vector<EntryTextArea::Place> places;
    if (textStart >= 0)
        for (const Navigator::FoundPlace& place : find(ui_.YaziAlani->documentText().mid(textStart)))
            places.push_back({textStart + int(place.start), textStart + int(place.end)});
    ui_.YaziAlani->markFound(places);
    ui_.YaziAlani->setFocus();
    return true;
}

bool AnaEkran::showEntryAt(int row) {
    // Typed text that gives way to the entry is kept: in the draft, and in the text area's undo (Ctrl+Z). An edit
    // not saved is kept only when the user says so.
    if (editUnsaved())
        askToKeepUnsavedEdit();
    else
        draft_->keepNow();
    leaveEditing();
    reading_.reset();
    ui_.List2->setCurrentRow(row);
    ui_.Command1->setEnabled(false);
    clockFields_->stand();
    try {
        const Entry entry = database().fetchEntry(entryNumberAt(row));
        const QString text = Vault::coz(*session_.key(), entry.sealedText, entry.place());
        placeText(DiaryText::shownEntry(entry.date, entry.time, text));
        reading_ = EntryOnScreen{entry.number, entry.date, entry.time, text};
        readingDocument_ = ui_.YaziAlani->documentText();
        typedSinceShown_ = false;
        return true;
    } catch (const Failure& failure) {
        showMessage({QStringLiteral("Hata Tanımı : ") + failure.description() + QStringLiteral("\n") +
                     QStringLiteral("Hata Numarası : ") + QString::number(failure.number())});
        return false;
    }
}

void AnaEkran::Command1_Click() {
    // A lock waits for the save, its confirmation and the rebuilt list.
    const LockHold hold(session_);
    const QString text = ui_.YaziAlani->entryText();
    if (text.isEmpty()) {
        ui_.LblDurum->setText(QStringLiteral("Boş Döküman Kaydedemezsiniz !"));
        return;
    }
    // The entry is stamped with the moment Kaydet was pressed, unless the user typed a date or time.
    clockFields_->stampNow();
    const auto followOn = qScopeGuard([this] { clockFields_->resume(); });
    // Both checks run, so that a user with two wrong fields hears of both.
    const bool dateFits = TarihKontrol();
    const bool timeFits = SaatKontrol();
    if (!dateFits || !timeFits) {
        // The second line of this box is always empty: no failure has happened here.
        showMessage({QStringLiteral("Kayda Açık Değil. Lütfen hatayı kontrol edin") + QStringLiteral("\n"),
                     QStringLiteral("Uyarı!"), MessageButtons::Ok, MessageIcon::Critical});
        return;
    }
    if (editing_) {
        saveEdit(text);
        return;
    }
    if (showMessage({QStringLiteral("Dökümanı Kaydediyorum. Onaylıyormusunuz?"), QStringLiteral("Kayıt Onayı"),
                     MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    try {
        // Sealing can fail too (no memory); then nothing is stored and the text stays on the screen.
        database().addEntry(ui_.TxtTarih->text(), ui_.TxtSaat->text(), *session_.key(), text);
        ui_.YaziAlani->setFocus();
        ui_.YaziAlani->setEntryText(QString());
        draft_->discard();
        ListeYenile();
        session_.announceEntriesChanged(this);
        ui_.LblDurum->setText(QStringLiteral("Kayıt Başarıyla Eklendi"));
    } catch (const Failure& failure) {
        showMessage({failure.description()});
    }
}

bool AnaEkran::TarihKontrol() {
    if (EntryShapes::isDateShape(ui_.TxtTarih->text()))
        return true;
    showMessage({QStringLiteral("Tarih Formatı Yanlış"), QStringLiteral("Tarih Hatası"), MessageButtons::Ok,
                 MessageIcon::Critical});
    ui_.TxtTarih->setFocus();
    return false;
}

bool AnaEkran::SaatKontrol() {
    if (EntryShapes::isTimeShape(ui_.TxtSaat->text()))
        return true;
    showMessage({QStringLiteral("Saat Formatı Yanlış"), QStringLiteral("Saat Hatası"), MessageButtons::Ok,
                 MessageIcon::Critical});
    ui_.TxtSaat->setFocus();
    return false;
}

void AnaEkran::Command2_Click() {
    // A lock while the question is open would write the draft that a Yes then deletes.
    const LockHold hold(session_);
    if (ui_.YaziAlani->entryText().isEmpty()) {
        // Nothing written to ask about; a date or time the user typed goes all the same.
        leaveEditing();
        clockFields_->follow();
        return;
    }
    if (showMessage({QStringLiteral("Ekranı temizlemek istediğinize eminmisiniz?"),
                     QStringLiteral("Türvük Ekranı Temizleme Onayı!"), MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    leaveEditing();
    reading_.reset();
    ui_.YaziAlani->setEntryText(QString());
    draft_->discard();
    ui_.YaziAlani->setFocus();
    ui_.LblDurum->setText(QStringLiteral("Ekran Temizlendi"));
    ui_.Command1->setEnabled(true);
    clockFields_->follow();
}

void AnaEkran::Command3_Click() {
    navigator_.openPasswordChange();
}

void AnaEkran::Command4_Click() {
    draft_->keepNow();
    leaveEditing();
    reading_.reset();
    ui_.YaziAlani->setEntryText(QString());
    ui_.YaziAlani->setFocus();
    ui_.Command1->setEnabled(true);
    clockFields_->follow();
    ui_.LblDurum->setText(QStringLiteral("Yeni Kayıt için Hazır"));
}

void AnaEkran::Command5_Click() {
    // The first entry has index 0 and can be deleted like any other; only "none chosen" stops here.
    const int row = ui_.List2->currentRow();
    if (row < 0)
        return;
    const LockHold hold(session_);
    if (showMessage({QStringLiteral("Kaydı silmek istediğinize EMİNMİSİNİZ?"), QStringLiteral("Kayıt Silme Onayı"),
                     MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    qint64 number = 0;
    const bool deleted = runReportingFailures(services_, this, [&] {
        number = entryNumberAt(row);
        database().deleteEntry(number);
        ui_.LblDurum->setText(QStringLiteral("Kayıt Türvüğünüzden silindi!"));
    });
    if (!deleted)
        return;
    // The edit of the deleted entry goes with it, as its history does; the reload keeps no draft of it.
    if (editing_ && editing_->number == number) {
        leaveEditing();
        placeText(QString());
        draft_->discard();
    }
    runReportingFailures(services_, this, [this] { Form_Load(); });
    session_.announceEntriesChanged(this);
}

void AnaEkran::Command6_Click() {
    navigator_.openAbout();
}

void AnaEkran::Command7_Click() {
    const LockHold hold(session_);
    if (showMessage({QStringLiteral("Çıkma istediğinize EMİNMİSİNİZ?"), QStringLiteral("Korvanis - Türvük"),
                     MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    if (!draftKeptForQuitting())
        return;
    // The session's other windows close and what waits for the quit (an automatic copy that is due) is done.
    session_.end(Session::End::Quit);
    unload();
    services_.programEnd.endNow();
}

void AnaEkran::Command8_Click() {
    // A lock while the confirmation or the Print dialog is open waits until they are answered.
    const LockHold hold(session_);
    try {
        const QString printerName = defaultPrinterName();
        if (showMessage(
                {QStringLiteral("Yazdırmak istediğinize Eminmisiniz?\nYazdırılacak Yazıcı Adı : ") + printerName,
                 QStringLiteral("Yazdırma Onayı"), MessageButtons::YesNo}) != MessageAnswer::Yes)
            return;
        QPrinter printer(QPrinter::HighResolution);
        // A cancelled Print dialog prints nothing; the printer chosen in it is the one that prints.
        if (!services_.printing.askPrintDialog(printer, this))
            return;
        const QString text = ui_.YaziAlani->entryText();
        if (text.isEmpty()) {
            showMessage({QStringLiteral("Yazdırmak istediğiniz mesajı seçin!"), QStringLiteral("Türvük Yazdır"),
                         MessageButtons::Ok, MessageIcon::Information});
            return;
        }
        EntryPrinter::printEntry(printer, services_.clock.now(), text);
        ui_.LblDurum->setText(QStringLiteral("Yazdırma İşlemi Başarılı."));
    } catch (const Failure& failure) {
        showMessage({QStringLiteral("Hata Oluştu: ") + failure.description()});
    }
}

void AnaEkran::Command9_Click() {
    navigator_.openBackup();
}

void AnaEkran::Image2_DblClick() {
    navigator_.openCredits();
}

void AnaEkran::showContextMenu(const QPoint& place) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("AnaEkranMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::vector<CommandTable::Item>& items = commands_.items();
    bool groupStarting = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        groupStarting = groupStarting || items[i].startsGroup;
        if (!items[i].command.inContextMenu)
            continue;
        if (std::exchange(groupStarting, false))
            menu->addSeparator();
        CommandTable::updateAction(menuActions_[i], this, items[i].command);
        menu->addAction(menuActions_[i]);
    }
    connect(menu, &QMenu::aboutToHide, this, [this] {
        for (std::size_t i = 0; i < menuActions_.size(); ++i)
            CommandTable::releaseAction(menuActions_[i], commands_.items()[i].command);
    });
    menu->popup(place);
}

bool AnaEkran::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.List1->viewport() && event->type() == QEvent::MouseButtonPress)
        rowSelectedAtPress_ = selectedRow(ui_.List1);
    else if (watched == ui_.Image2 && event->type() == QEvent::MouseButtonDblClick)
        Image2_DblClick();
    return Screen::eventFilter(watched, event);
}

void AnaEkran::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    Form_Resize();
}

void AnaEkran::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    Form_Resize();
}

void AnaEkran::changeEvent(QEvent* event) {
    Screen::changeEvent(event);
    // Restoring a minimised window may leave its size alone; the layout is applied again all the same. Before
    // the first show (the window is made maximised while built) the design places stand.
    if (event->type() == QEvent::WindowStateChange && isVisible())
        Form_Resize();
}

void AnaEkran::closeEvent(QCloseEvent* event) {
    // Closed by the window's close box rather than by the program: the typed text stays, or the user lets it go.
    if (!isUnloaded() && !draftKeptForQuitting()) {
        event->ignore();
        return;
    }
    Screen::closeEvent(event);
}

bool AnaEkran::showPrinterLine() {
    const std::optional<QString> printer = services_.printing.defaultPrinterName();
    QPalette colours = ui_.LblYaziciAdi->palette();
    if (printer) {
        colours.setColor(QPalette::WindowText, QColor(0, 128, 0));
        ui_.LblYaziciAdi->setPalette(colours);
        ui_.LblYaziciAdi->setText(QStringLiteral("Yazıcı Adı : ") + *printer);
        return true;
    }
    QFont bold = ui_.LblYaziciAdi->font();
    bold.setBold(true);
    ui_.LblYaziciAdi->setFont(bold);
    colours.setColor(QPalette::WindowText, QColor(255, 0, 0));
    ui_.LblYaziciAdi->setPalette(colours);
    ui_.LblYaziciAdi->setText(QStringLiteral("Bilgisayarınızda yüklü yazıcı Bulunamadı!"));
    ui_.Command8->setEnabled(false);
    return false;
}

QString AnaEkran::defaultPrinterName() const {
    const std::optional<QString> printer = services_.printing.defaultPrinterName();
    if (!printer)
        throw Failure(kNoPrinter, QStringLiteral("Bilgisayarınızda yüklü yazıcı bulunamadı."));
    return *printer;
}

void AnaEkran::clearLists() {
    ui_.List1->clear();
    ui_.List2->clear();
    shown_.clear();
}

void AnaEkran::loadEntries() {
    fillLists();
    clockFields_->follow();
    // The reload after a deletion in reading mode sets the fields too, but they follow nothing until "Yeni".
    if (!ui_.Command1->isEnabled())
        clockFields_->stand();
}

void AnaEkran::refreshEntryList() {
    const QListWidgetItem* chosen = ui_.List2->currentItem();
    const QString chosenNumber = chosen ? chosen->text() : QString();
    fillLists();
    // The rows are made anew without a choice; the entry chosen stays chosen, so that "Sil" still deletes it.
    if (chosenNumber.isEmpty())
        return;
    for (int row = 0; row < ui_.List2->count(); ++row) {
        if (ui_.List2->item(row)->text() != chosenNumber)
            continue;
        const QSignalBlocker quiet(ui_.List1);
        ui_.List1->setCurrentRow(row);
        ui_.List2->setCurrentRow(row);
        return;
    }
}

void AnaEkran::fillLists() {
    std::vector<EntrySummary> entries;
    try {
        entries = database().listEntries();
    } catch (...) {
        // The lists never show entries the diary could not be read for.
        clearLists();
        throw;
    }
    // Only the rows between the first and the last entry that changed since the lists were filled are made anew,
    // one change per list: each change notifies the view and its selection model. The entries the lists show are
    // kept beside them, which is cheaper to compare with than the lists' own rows.
    const ListRows::Change change =
        ListRows::changeBetween(int(shown_.size()), int(entries.size()), [&](int before, int after) {
            return shown_[before].number == entries[after].number && shown_[before].date == entries[after].date;
        });
    QStringList dates;
    QStringList numbers;
    dates.reserve(change.added);
    numbers.reserve(change.added);
    for (int row = change.first; row < change.first + change.added; ++row) {
        dates.append(entries[row].date);
        numbers.append(QString::number(entries[row].number));
    }
    ListRows::replace(*ui_.List1, change, dates);
    ListRows::replace(*ui_.List2, change, numbers);
    shown_ = std::move(entries);
    ui_.showEntryCount(ui_.List1->count());
}

qint64 AnaEkran::entryNumberAt(int row) const {
    const QListWidgetItem* item = ui_.List2->item(row);
    const QString text = item ? item->text() : QString();
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    if (!isNumber)
        throw Failure(kTypeMismatch, QStringLiteral("Kayıt numarası okunamadı: \"%1\"").arg(text));
    return number;
}

DiaryDatabase AnaEkran::database() const {
    return DiaryDatabase::inFolder(programFolder());
}
