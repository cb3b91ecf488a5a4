// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include "Accessibility.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <cmath>

namespace {
// Shows a label's whole text as its tip while the text is wider than the label; a text that fits has no tip.
class CutTextTip final : public QObject {
public:
    // The label is the filter's parent, so the filter is deleted with it.
    explicit CutTextTip(QLabel* label)
        : QObject(label)
        , label_(label) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != label_ || event->type() != QEvent::ToolTip)
            return false;
        const QString text = label_->text();
        // Measured at each hover, so a later change of text, font or width counts.
        if (label_->fontMetrics().horizontalAdvance(text) > label_->contentsRect().width())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, label_);
        else
            QToolTip::hideText();
        // Consumes the event even when the text fits, so the label's own tip handling does not
        // run.
        return true;
    }

private:
    QLabel* label_;
};
} // namespace

int Controls::pixels(int twips) {
    // Divides as doubles, since integer division would drop the fraction: 100 twips are 6.67 and
    // give 7, and -100 give -7. Halves round away from zero.
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

QRect Controls::fromTwips(int left, int top, int width, int height) {
    // Width and height are rounded on their own, not from the far edges: left 100 and width 100
    // give 7 and 7.
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

QLabel* Controls::label(QWidget* screen, const char* name, const QString& text, const QRect& place) {
    auto* label = Controls::place<QLabel>(screen, name, place);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* Controls::label(QWidget* screen, const char* name, const QString& text, const QRect& place,
                        const QColor& textColour) {
    QLabel* coloured = label(screen, name, text, place);
    setColour(coloured, QPalette::WindowText, textColour);
    return coloured;
}

void Controls::showCutTextOnHover(QLabel* label) {
    label->installEventFilter(new CutTextTip(label));
}

QPushButton* Controls::button(QWidget* screen, const char* name, const QString& caption, const QRect& place) {
    auto* button = Controls::place<QPushButton>(screen, name, place);
    button->setText(caption);
    // The button's text keeps its "&" and spaced letters, so the spoken name is set separately.
    button->setAccessibleName(Accessibility::spokenCaption(caption));
    // Keeps a button inside a QDialog from becoming the default merely by taking the focus.
    button->setAutoDefault(false);
    return button;
}

void Controls::setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    // Works on a copy of the current palette, so the other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void Controls::fillBackground(QWidget* widget, const QColor& colour) {
    setColour(widget, QPalette::Window, colour);
    // Without this a child widget would not paint the Window colour set above.
    widget->setAutoFillBackground(true);
}

void Controls::centreOnScreen(QWidget* window) {
    // Subtracting the window's own centre gives its top left corner: centre (959, 539) less (199,
    // 149) moves it to (760, 390). Without a screen the window stays put.
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void Controls::centreOver(QWidget* window, const QWidget* owner) {
    // `owner` should be a top-level window, since a child's geometry() is relative to its parent
    // and not to the desktop.
    if (owner)
        window->move(owner->geometry().center() - window->rect().center());
    else
        centreOnScreen(window);
}
