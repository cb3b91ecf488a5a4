// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes as one line each, for comparing what a screen showed: "title | text | buttons | icon".
#pragma once

#include "TestServices.h"

inline QString box(const QString& title, const QString& text, const char* buttons, const char* icon) {
    return title + QStringLiteral(" | ") + text + QStringLiteral(" | ") + QLatin1String(buttons) +
           QStringLiteral(" | ") + QLatin1String(icon);
}

inline QStringList boxes(const ScriptedMessageBoxes& messages) {
    QStringList described;
    for (const Message& message : messages.shown())
        described << box(message.title, message.text, message.buttons == MessageButtons::YesNo ? "YesNo" : "Ok",
                         message.icon == MessageIcon::Critical      ? "Critical"
                         : message.icon == MessageIcon::Information ? "Information"
                                                                    : "None");
    return described;
}
