// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up screen: checks the intro movie, plays it, probes the diary and hands over to the login.
#pragma once

#include "Navigator.h"
#include "Screen.h"

class QSvgWidget;
class QTimer;

class Form1 final : public Screen {
    Q_OBJECT
public:
    Form1(Services& services, Navigator& navigator);

    void Form_Load() override;

    QTimer* Timer1;
    QSvgWidget* ShockwaveFlash1;

public slots:
    void Timer1_Timer();

private:
    bool introMovieIsIntact() const;
    // Opens the diary once, so that a diary that cannot be opened ends the program before the login.
    void probeDiary() const;
    void endWithMessage(const Message& message);

    Navigator& navigator_;
    int ticks_ = 0;
};
