// SPDX-License-Identifier: GPL-3.0-or-later
// The program object: knows every screen, opens each at most once, and holds the session's diary key.
#pragma once

#include "FailureReport.h"
#include "Navigator.h"
#include "ScreenRegistry.h"
#include "Services.h"

class DiaryProgram final : public Navigator {
public:
    explicit DiaryProgram(Services& services);

    // Opens the first window of the program.
    void start();

    void openLogin() override;
    void openFirstPassword() override;
    void openMain(DiaryKeyPtr key) override;
    void reloadMain() override;
    void openPasswordChange() override;
    void openBackup() override;
    void openAbout() override;
    void openCredits() override;

private:
    // The screens opened from the main screen read the diary while they load. A failure there is caught by nobody
    // on the way, so here it is shown with its number and description and the program ends.
    template <class S, class Make> void openFromMain(Make make) {
        runReportingFailures(services_, mainScreen(), [&] { screens_.open<S>(make); });
    }
    QWidget* mainScreen() const;

    Services& services_;
    ScreenRegistry screens_;
    DiaryKeyPtr key_;
};
