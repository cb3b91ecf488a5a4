// SPDX-License-Identifier: GPL-3.0-or-later
// The About screen: a title picture, four lines about the program and its makers, and one button that closes it.
// Its tooltip tells where this start's diary is.
#pragma once

#include "Screen.h"

class QLabel;
class QPushButton;
class QSvgWidget;

class Hakkinda final : public Screen {
    Q_OBJECT
public:
    explicit Hakkinda(Services& services);

public slots:
    void Command1_Click();

private:
    QLabel* addLabel(const char* name, const QString& text, const QRect& place);

    QSvgWidget* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Command1;
};
