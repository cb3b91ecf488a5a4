// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureButton.h"

#include <QPainter>

PictureButton::PictureButton(const QString& picturePath, QWidget* parent)
    : QAbstractButton(parent) {
    setIcon(QIcon(picturePath));
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    icon().paint(&painter, rect());
}
