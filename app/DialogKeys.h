// SPDX-License-Identifier: GPL-3.0-or-later
// Enter and Esc as a dialog handles them, for screens that are plain windows: outside a dialog Qt's buttons take
// Enter only as default buttons, while on the platform the screens were designed for Enter presses the focused one.
#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

namespace DialogKeys {
// Enter presses the button that has the focus, otherwise the window's default button; Esc presses `cancel`.
// Returns whether the key pressed a button; an unhandled key should go on to the window's base class.
bool press(QWidget* window, const QKeyEvent& event, QPushButton* cancel = nullptr);
} // namespace DialogKeys
