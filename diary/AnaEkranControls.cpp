// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnaEkranControls.h"

#include "Accessibility.h"
#include "ClassicFont.h"
#include "Controls.h"
#include "EntryList.h"
#include "EntryTextArea.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

using namespace Controls;

namespace {
// Windows' default colours for the two system colours the screen names.
const QColor kScrollBarColour(200, 200, 200);
const QColor kDesktopColour(58, 110, 165);

const QColor kFieldColour(255, 192, 128);
const QColor kAreaTextColour(192, 192, 192);
// A dark blue for selected text in the area, so that the spelling marks stand out on it as on the black.
const QColor kAreaSelectionColour(20, 60, 90);
const QColor kListTextColour(255, 255, 0);
const QColor kPrinterLineColour(0, 128, 0);
const QColor kStatusColour(64, 64, 64);

// The design width of the record count; nothing stands to its right in its row.
constexpr int kCountWidthTwips = 1455;
// The status line's place; the notice line stands right under it, from its left edge.
constexpr int kStatusLeftTwips = 8760;
constexpr int kStatusTopTwips = 7680;
constexpr int kStatusWidthTwips = 5535;
constexpr int kStatusHeightTwips = 255;
// The notice line keeps this much of the window free at its right.
constexpr int kNoticeRightMarginTwips = 240;

// The font of every control without one of its own.
const QString kDefaultFamily = QStringLiteral("MS Sans Serif");

// A label painted on the scroll-bar colour rather than seeing through to the window.
QLabel* filledLabel(QWidget* window, const char* name, const QString& caption, const QRect& place) {
    QLabel* filled = label(window, name, caption, place);
    fillBackground(filled, kScrollBarColour);
    return filled;
}

QLineEdit* field(QWidget* window, const char* name, const QRect& place) {
    auto* field = Controls::place<QLineEdit>(window, name, place);
    field->setFont(ClassicFont::make(kDefaultFamily, 8.25, true));
    field->setAlignment(Qt::AlignCenter);
    setColour(field, QPalette::Base, kFieldColour);
    return field;
}

QLabel* picture(QWidget* window, const char* name, const QString& resource, const QRect& place) {
    auto* picture = Controls::place<QLabel>(window, name, place);
    picture->setPixmap(QIcon(resource).pixmap(picture->size()));
    picture->setScaledContents(true);
    return picture;
}
} // namespace

void AnaEkranControls::build(QWidget* window) {
    window->setFont(ClassicFont::make(kDefaultFamily, 8.25));
    fillBackground(window, kScrollBarColour);

    Label1 = filledLabel(window, "Label1", QStringLiteral("Tarih :"), fromTwips(240, 240, 975, 255));
    TxtTarih = field(window, "TxtTarih", fromTwips(960, 240, 975, 195));
    Label2 = filledLabel(window, "Label2", QStringLiteral("Saat :"), fromTwips(2400, 240, 855, 375));
    TxtSaat = field(window, "TxtSaat", fromTwips(3240, 240, 855, 195));
    lblverisay = filledLabel(window, "lblverisay", QString(), fromTwips(4560, 240, kCountWidthTwips, 255));
    // Made after the labels so that it lies above them: "Saat :" reaches one pixel into its top edge.
    YaziAlani = Controls::place<EntryTextArea>(window, "YaziAlani", fromTwips(240, 600, 6615, 5655));
    YaziAlani->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColour(YaziAlani, QPalette::Base, Qt::black);
    setColour(YaziAlani, QPalette::Text, kAreaTextColour);
    setColour(YaziAlani, QPalette::Highlight, kAreaSelectionColour);

    Command1 = button(window, "Command1", QStringLiteral("&Kaydet"), fromTwips(240, 6720, 1575, 375));
    Command2 = button(window, "Command2", QStringLiteral("&Temizle"), fromTwips(2040, 6720, 1575, 375));
    Command3 =
        button(window, "Command3", QStringLiteral("Yönetici &Şifremi Değiştir"), fromTwips(3720, 6720, 2295, 375));

    Label3 = label(window, "Label3", QStringLiteral("Kayıt Tarihi - No"), fromTwips(6960, 600, 1335, 255));
    List1 = Controls::place<EntryList>(window, "List1", fromTwips(6960, 960, 1575, 3810));
    List1->setFont(ClassicFont::make(QStringLiteral("Arial"), 8.25, true));
    setColour(List1, QPalette::Base, kDesktopColour);
    setColour(List1, QPalette::Text, kListTextColour);
    List2 = Controls::place<QListWidget>(window, "List2", fromTwips(8520, 960, 375, 3765));
    List2->setVisible(false);
    // Every row is one line of text in the list's one font, so the views size all rows from the first instead of
    // asking each of up to a hundred thousand items after every rebuild.
    List1->setUniformItemSizes(true);
    List2->setUniformItemSizes(true);

    Command4 = button(window, "Command4", QStringLiteral("&Yeni"), fromTwips(6960, 4920, 1575, 375));
    Command5 = button(window, "Command5", QStringLiteral("&Sil"), fromTwips(6960, 5400, 1575, 375));
    Command6 = button(window, "Command6", QStringLiteral("&Hakkında"), fromTwips(6960, 5880, 1575, 375));
    Command8 = button(window, "Command8", QStringLiteral("Yaz&dır"), fromTwips(6960, 6360, 1575, 375));
    Command9 = button(window, "Command9", QStringLiteral("Yedekle"), fromTwips(6960, 6840, 1575, 375));
    Command7 = button(window, "Command7", QStringLiteral("&Ç ı K ı Ş"), fromTwips(6960, 7320, 1575, 375));

    LblYaziciAdi = label(window, "LblYaziciAdi", QString(), fromTwips(8640, 600, 5175, 255), kPrinterLineColour);
    LblYaziciAdi->setFont(ClassicFont::make(QStringLiteral("Arial"), 9.75));

    Image1 = picture(window, "Image1", QStringLiteral(":/assets/logo.svg"), fromTwips(9480, 1200, 4500, 4500));
    Image2 = picture(window, "Image2", QStringLiteral(":/assets/banner.svg"), fromTwips(8640, 5760, 5505, 1845));
    Image2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image2->setLineWidth(1);
    Image2->setToolTip(QStringLiteral("Korvanis Türvük V.1.0 Powered by Yelkovan_Tim"));

    LblDurum =
        label(window, "LblDurum", QString(),
              fromTwips(kStatusLeftTwips, kStatusTopTwips, kStatusWidthTwips, kStatusHeightTwips), kStatusColour);
    Controls::showCutTextOnHover(LblDurum);
    LblBildirim = label(window, "LblBildirim", QString(), {}, kStatusColour);
    LblBildirim->setWordWrap(true);
    LblBildirim->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblBildirim->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblBildirim->setAccessibleName(QStringLiteral("Bildirimler"));
    LblBildirim->hide();
    LblDuzenleme = label(window, "LblDuzenleme", QString(), {}, kStatusColour);
    LblDuzenleme->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblDuzenleme->setAccessibleName(QStringLiteral("Düzenlenen kayıt"));
    LblDuzenleme->hide();

    Accessibility::nameAfterLabel(TxtTarih, Label1);
    Accessibility::nameAfterLabel(TxtSaat, Label2);
    Accessibility::nameAfterLabel(List1, Label3);
    YaziAlani->setAccessibleName(QStringLiteral("Yazı Alanı"));

    // Labels and pictures take no focus; the focusable controls follow their design tab places.
    QWidget* previous = nullptr;
    for (QWidget* next :
         std::initializer_list<QWidget*>{YaziAlani, Command1, TxtTarih, TxtSaat, Command2, List1, Command3, Command4,
                                         Command5, Command6, Command7, Command8, Command9, List2}) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void AnaEkranControls::showEntryCount(qsizetype count) {
    const QString text = QStringLiteral("Kayıt Sayısı : ") + QString::number(count);
    lblverisay->setText(text);
    const QMargins margins = lblverisay->contentsMargins();
    const int needed =
        lblverisay->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 2 * lblverisay->margin();
    lblverisay->resize(std::max(pixels(kCountWidthTwips), needed), lblverisay->height());
}

void AnaEkranControls::showNotice(const QString& text) {
    LblBildirim->setText(text);
    LblBildirim->setAccessibleDescription(text);
    LblBildirim->setVisible(!text.isEmpty());
    placeNoticeLine();
}

void AnaEkranControls::showEditing(const QString& text) {
    LblDuzenleme->setText(text);
    LblDuzenleme->setAccessibleDescription(text);
    LblDuzenleme->setVisible(!text.isEmpty());
    placeNoticeLine();
}

void AnaEkranControls::placeNoticeLine() {
    const int left = pixels(kStatusLeftTwips);
    const int width = std::max(pixels(kStatusWidthTwips),
                               LblBildirim->parentWidget()->width() - left - pixels(kNoticeRightMarginTwips));
    const int top = pixels(kStatusTopTwips + kStatusHeightTwips);
    LblBildirim->setGeometry(left, top, width, LblBildirim->heightForWidth(width));
    const int editingTop =
        LblBildirim->isVisibleTo(LblBildirim->parentWidget()) ? LblBildirim->geometry().bottom() + 1 : top;
    LblDuzenleme->setGeometry(left, editingTop, width, pixels(kStatusHeightTwips));
}

void AnaEkranControls::applyLayoutRule(int outerHeightTwips) {
    const int areaHeight = std::max(0, outerHeightTwips - 2000);
    YaziAlani->setGeometry(pixels(240), pixels(600), YaziAlani->width(), pixels(areaHeight));
    Command1->move(pixels(240), pixels(areaHeight + 800));
    Command2->move(pixels(2000), pixels(areaHeight + 800));
    Command3->move(pixels(3700), pixels(areaHeight + 800));
    placeNoticeLine();
}
