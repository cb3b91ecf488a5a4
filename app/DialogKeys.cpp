// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogKeys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace {
QPushButton* defaultButton(QWidget* window) {
    // Searches nested children too; the first default button found wins.
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    const auto found = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->isDefault(); });
    return found == buttons.end() ? nullptr : *found;
}

bool pressButton(QPushButton* button) {
    // A missing or disabled button counts as not pressed, so press() returns false and the caller
    // can pass the key on.
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}
} // namespace

bool DialogKeys::press(QWidget* window, const QKeyEvent& event, QPushButton* cancel) {
    // The keypad's Enter carries KeypadModifier, which is ignored here; Ctrl+Enter and the like
    // are left unhandled.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button that is disabled ends the matter: the default button is not tried in
        // its place.
        if (auto* focused = qobject_cast<QPushButton*>(window->focusWidget()))
            return pressButton(focused);
        return pressButton(defaultButton(window));
    case Qt::Key_Escape:
        return pressButton(cancel);
    default:
        return false;
    }
}
