// SPDX-License-Identifier: GPL-3.0-or-later
#include "Services.h"

MessageAnswer MessageBoxes::show(QWidget* parent, const Message& message) {
    if (!isClosing())
        return showNow(parent, message);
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
    unshown_ = std::move(unshown);
    dismissOpenQuestions();
}
