// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnaEkranControls.h"

#include "Accessibility.h"
#include "ClassicFont.h"
#include "EntryList.h"
#include "EntryTextArea.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

namespace {
// Windows' default colours for the two system colours the screen names.
const QColor kScrollBarColour(200, 200, 200);
const QColor kDesktopColour(58, 110, 165);

const QColor kFieldColour(255, 192, 128);
const QColor kAreaTextColour(192, 192, 192);
const QColor kListTextColour(255, 255, 0);
const QColor kPrinterLineColour(0, 128, 0);
const QColor kStatusColour(64, 64, 64);

// The font of every control without one of its own.
const QString kDefaultFamily = QStringLiteral("MS Sans Serif");

int px(int twips) {
    return (twips + AnaEkranControls::kTwipsPerPixel / 2) / AnaEkranControls::kTwipsPerPixel;
}

template <class W> W* place(QWidget* window, const char* name, int left, int top, int width, int height) {
    W* widget = new W(window);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(px(left), px(top), px(width), px(height));
    return widget;
}

QFont font(const QString& family, qreal points, bool bold = false) {
    return ClassicFont::make(family, points, bold);
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel* label(QWidget* window, const char* name, const QString& caption, int left, int top, int width, int height) {
    QLabel* label = place<QLabel>(window, name, left, top, width, height);
    label->setText(caption);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A label painted on the scroll-bar colour rather than seeing through to the window.
QLabel* filledLabel(QWidget* window, const char* name, const QString& caption, int left, int top, int width,
                    int height) {
    QLabel* filled = label(window, name, caption, left, top, width, height);
    filled->setAutoFillBackground(true);
    setColour(filled, QPalette::Window, kScrollBarColour);
    return filled;
}

QLineEdit* field(QWidget* window, const char* name, int left, int top, int width, int height) {
    QLineEdit* field = place<QLineEdit>(window, name, left, top, width, height);
    field->setFont(font(kDefaultFamily, 8.25, true));
    field->setAlignment(Qt::AlignCenter);
    setColour(field, QPalette::Base, kFieldColour);
    return field;
}

QPushButton* button(QWidget* window, const char* name, const QString& caption, int left, int top, int width,
                    int height) {
    QPushButton* button = place<QPushButton>(window, name, left, top, width, height);
    button->setText(caption);
    button->setAccessibleName(Accessibility::spokenCaption(caption));
    // The screen has no default button: Enter presses nothing by itself.
    button->setAutoDefault(false);
    return button;
}

QLabel* picture(QWidget* window, const char* name, const QString& resource, int left, int top, int width, int height) {
    QLabel* picture = place<QLabel>(window, name, left, top, width, height);
    picture->setPixmap(QIcon(resource).pixmap(picture->size()));
    picture->setScaledContents(true);
    return picture;
}
} // namespace

void AnaEkranControls::build(QWidget* window) {
    window->setFont(font(kDefaultFamily, 8.25));
    window->setAutoFillBackground(true);
    setColour(window, QPalette::Window, kScrollBarColour);

    YaziAlani = place<EntryTextArea>(window, "YaziAlani", 240, 600, 6615, 5655);
    YaziAlani->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColour(YaziAlani, QPalette::Base, Qt::black);
    setColour(YaziAlani, QPalette::Text, kAreaTextColour);

    Label1 = filledLabel(window, "Label1", QStringLiteral("Tarih :"), 240, 240, 975, 255);
    TxtTarih = field(window, "TxtTarih", 960, 240, 975, 195);
    Label2 = filledLabel(window, "Label2", QStringLiteral("Saat :"), 2400, 240, 855, 375);
    TxtSaat = field(window, "TxtSaat", 3240, 240, 855, 195);
    lblverisay = filledLabel(window, "lblverisay", QString(), 4560, 240, 1455, 255);

    Command1 = button(window, "Command1", QStringLiteral("&Kaydet"), 240, 6720, 1575, 375);
    Command2 = button(window, "Command2", QStringLiteral("&Temizle"), 2040, 6720, 1575, 375);
    Command3 = button(window, "Command3", QStringLiteral("Yönetici &Şifremi Değiştir"), 3720, 6720, 2295, 375);

    Label3 = label(window, "Label3", QStringLiteral("Kayıt Tarihi - No"), 6960, 600, 1335, 255);
    List1 = place<EntryList>(window, "List1", 6960, 960, 1575, 3810);
    List1->setFont(font(QStringLiteral("Arial"), 8.25, true));
    setColour(List1, QPalette::Base, kDesktopColour);
    setColour(List1, QPalette::Text, kListTextColour);
    List2 = place<QListWidget>(window, "List2", 8520, 960, 375, 3765);
    List2->setVisible(false);
    // Every row is one line of text in the list's one font, so the views size all rows from the first instead of
    // asking each of up to a hundred thousand items after every rebuild.
    List1->setUniformItemSizes(true);
    List2->setUniformItemSizes(true);

    Command4 = button(window, "Command4", QStringLiteral("&Yeni"), 6960, 4920, 1575, 375);
    Command5 = button(window, "Command5", QStringLiteral("&Sil"), 6960, 5400, 1575, 375);
    Command6 = button(window, "Command6", QStringLiteral("&Hakkında"), 6960, 5880, 1575, 375);
    Command8 = button(window, "Command8", QStringLiteral("Yaz&dır"), 6960, 6360, 1575, 375);
    Command9 = button(window, "Command9", QStringLiteral("Yedekle"), 6960, 6840, 1575, 375);
    Command7 = button(window, "Command7", QStringLiteral("&Ç ı K ı Ş"), 6960, 7320, 1575, 375);

    LblYaziciAdi = label(window, "LblYaziciAdi", QString(), 8640, 600, 5175, 255);
    LblYaziciAdi->setFont(font(QStringLiteral("Arial"), 9.75));
    setColour(LblYaziciAdi, QPalette::WindowText, kPrinterLineColour);

    Image1 = picture(window, "Image1", QStringLiteral(":/assets/logo.svg"), 9480, 1200, 4500, 4500);
    Image2 = picture(window, "Image2", QStringLiteral(":/assets/banner.svg"), 8640, 5760, 5505, 1845);
    Image2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image2->setLineWidth(1);
    Image2->setToolTip(QStringLiteral("Korvanis Türvük V.1.0 Powered by Yelkovan_Tim"));

    LblDurum = label(window, "LblDurum", QString(), 8760, 7680, 5535, 255);

    Accessibility::nameAfterLabel(TxtTarih, Label1);
    Accessibility::nameAfterLabel(TxtSaat, Label2);
    Accessibility::nameAfterLabel(List1, Label3);
    YaziAlani->setAccessibleName(QStringLiteral("Yazı Alanı"));
    setColour(LblDurum, QPalette::WindowText, kStatusColour);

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

void AnaEkranControls::applyLayoutRule(int outerHeightTwips) {
    const int areaHeight = std::max(0, outerHeightTwips - 2000);
    YaziAlani->setGeometry(px(240), px(600), YaziAlani->width(), px(areaHeight));
    Command1->move(px(240), px(areaHeight + 800));
    Command2->move(px(2000), px(areaHeight + 800));
    Command3->move(px(3700), px(areaHeight + 800));
}
