// SPDX-License-Identifier: GPL-3.0-or-later
#include "Services.h"

MessageAnswer MessageBoxes::show(QWidget* parent, const Message& message) {
    if (!isClosing()) {
        const bool isOutcome = message.buttons == MessageButtons::Ok;
        if (isOutcome)
            openOutcomes_.append(message.text);
        const MessageAnswer answer = showNow(parent, message);
        if (isOutcome)
            openOutcomes_.removeLast();
        return answer;
    }
    if (message.buttons == MessageButtons::YesNo)
        return MessageAnswer::No;
    unshown_(message.text);
    return MessageAnswer::Ok;
}

std::optional<int> MessageBoxes::askNumber(QWidget* parent, const NumberQuestion& question) {
    return isClosing() ? std::nullopt : askNumberNow(parent, question);
}

std::optional<QString> MessageBoxes::askPassword(QWidget* parent, const PasswordQuestion& question) {
    return isClosing() ? std::nullopt : askPasswordNow(parent, question);
}

void MessageBoxes::closeEveryQuestion(std::function<void(const QString& text)> unshown) {
    // A second lock asked for before the session ends finds the open boxes told already.
    if (!isClosing())
        for (const QString& text : std::as_const(openOutcomes_))
            unshown(text);
    unshown_ = std::move(unshown);
    dismissOpenQuestions();
}
