// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include "Accessibility.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

int Controls::pixels(int twips) {
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

QRect Controls::fromTwips(int left, int top, int width, int height) {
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

QPushButton* Controls::button(QWidget* screen, const char* name, const QString& caption, const QRect& place) {
    auto* button = Controls::place<QPushButton>(screen, name, place);
    button->setText(caption);
    button->setAccessibleName(Accessibility::spokenCaption(caption));
    button->setAutoDefault(false);
    return button;
}

void Controls::setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void Controls::fillBackground(QWidget* widget, const QColor& colour) {
    setColour(widget, QPalette::Window, colour);
    widget->setAutoFillBackground(true);
}

void Controls::centreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void Controls::centreOver(QWidget* window, const QWidget* owner) {
    if (owner)
        window->move(owner->geometry().center() - window->rect().center());
    else
        centreOnScreen(window);
}
