// SPDX-License-Identifier: GPL-3.0-or-later
// How every screen makes and places its controls. Places are given in twips, 15 to a pixel at 96 dots per inch,
// and turned into Qt's device-independent pixels by one rule: to the nearest pixel.
#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QWidget>

class QLabel;
class QPushButton;

namespace Controls {
constexpr int kTwipsPerPixel = 15;

// Twips to the nearest pixel; a place above or left of the window (negative twips) rounds the same way.
int pixels(int twips);
QRect fromTwips(int left, int top, int width, int height);

// A control of `screen` with its given name, which is also its objectName, at `place`.
template <class W> W* place(QWidget* screen, const char* name, const QRect& place) {
    auto* control = new W(screen);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}

// A label with its text on one line at the top left; its background shows the window's.
QLabel* label(QWidget* screen, const char* name, const QString& text, const QRect& place);
// The same in `textColour`.
QLabel* label(QWidget* screen, const char* name, const QString& text, const QRect& place, const QColor& textColour);
// Lets a one-line label that cuts a long text at its right edge show the whole text when the pointer rests on it.
void showCutTextOnHover(QLabel* label);
// A command button with its caption ("&" before a letter makes that letter its access key), named for screen readers
// as the caption is said. Enter presses it while it has the focus; it is no default button.
QPushButton* button(QWidget* screen, const char* name, const QString& caption, const QRect& place);

// Sets one colour of the widget's palette.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
// Fills the widget's background with `colour`.
void fillBackground(QWidget* widget, const QColor& colour);

// Moves the window to the middle of the screen it is on.
void centreOnScreen(QWidget* window);
// Moves the window to the middle of `owner`, or of its screen when there is no owner.
void centreOver(QWidget* window, const QWidget* owner);
} // namespace Controls
