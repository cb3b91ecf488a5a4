// SPDX-License-Identifier: GPL-3.0-or-later
// Where a screen's controls stand: places given in twips, turned into Qt's device-independent pixels
// (15 twips are one pixel), and controls made with their names at their places.
#pragma once

#include <QRect>
#include <QWidget>

inline QRect fromTwips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// A control of `screen` with its given name, which is also its objectName, at `place`.
template <class W> W* placeControl(QWidget* screen, const char* name, const QRect& place) {
    auto* control = new W(screen);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}
