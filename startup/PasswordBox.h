// SPDX-License-Identifier: GPL-3.0-or-later
// A password box: shows "*" for every character and turns red once an entry in it was refused.
#pragma once

#include <QLineEdit>

class PasswordBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordBox(QWidget* parent = nullptr);

    // Paints the box pure red; it stays red for as long as the box lives.
    void markRefused();
};

// A password box of `screen` with its given name at `place` that takes no input method, as password boxes on the
// platform the screens were designed for take none.
PasswordBox* placePasswordBox(QWidget* screen, const char* name, const QRect& place);
