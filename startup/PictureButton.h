// SPDX-License-Identifier: GPL-3.0-or-later
// A picture that works as a button: a click on it runs the button's handler. It takes no focus.
#pragma once

#include <QAbstractButton>

class PictureButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPicture(const QString& picturePath) { setIcon(QIcon(picturePath)); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
