// SPDX-License-Identifier: GPL-3.0-or-later
// Places given in twips, turned into Qt's device-independent pixels (15 twips are one pixel).
#pragma once

#include <QRect>

inline QRect fromTwips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}
