// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureButton.h"

#include <QPainter>

// Shows its icon fitted to the whole widget, drawing no button frame or caption.
PictureButton::PictureButton(QWidget* parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    icon().paint(&painter, rect());
}
