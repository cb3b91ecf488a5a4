// SPDX-License-Identifier: GPL-3.0-or-later
// The credits screen: a small movie and six lines about the program's makers; a click on a text or on the
// background closes it.
#pragma once

#include "Screen.h"

class QLabel;
class QSvgWidget;

class Zevrat final : public Screen {
    Q_OBJECT
public:
    explicit Zevrat(Services& services);

    // Loads the credits movie from the program folder and plays it; a missing or unreadable movie shows nothing.
    void Form_Load() override;

public slots:
    void Form_Click();
    void Label1_Click();
    void Label2_Click();
    void Label3_Click();
    void Label4_Click();
    void Label5_Click();
    void Label6_Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* addLabel(const char* name, const QString& text, const QColor& colour, const QRect& place);
    // The click handler of the control at `position`: the background's, a label's, or none for the movie.
    QString clickHandlerAt(const QPoint& position) const;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QSvgWidget* F1;
    // The handler of the control the left button went down on: a click counts when it comes up on the same one.
    QString pressedHandler_;
};
