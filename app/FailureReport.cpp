// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureReport.h"

#include "Failure.h"

namespace {
constexpr int kExitAfterFailure = 1;
}

void reportUncaughtFailure(Services& services, QWidget* parent, const Failure& failure) {
    // The description is filled in last, so a "%1" inside it stays as it is.
    const QString text =
        QStringLiteral("Hata Numarası : %1\nHata Tanımı : %2").arg(failure.number()).arg(failure.description());
    // The box is modal, so the program ends only after it is answered.
    services.messages.show(parent, {text, kApplicationTitle, MessageButtons::Ok, MessageIcon::Critical});
    services.programEnd.endNow(kExitAfterFailure);
}

bool runReportingFailures(Services& services, QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
        // Only a Failure is caught; any other exception passes through to the caller.
        return true;
    } catch (const Failure& failure) {
        reportUncaughtFailure(services, parent, failure);
        return false;
    }
}
