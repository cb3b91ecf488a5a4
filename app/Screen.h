// SPDX-License-Identifier: GPL-3.0-or-later
// Base of every screen: loading, unloading and message boxes through the services.
#pragma once

#include "Services.h"

#include <QWidget>

class QPushButton;

// Every screen is a top-level window of its own, never a child of another screen. Qt keeps the access keys of a
// tool window's parent working while the tool window is active, so a screen made the child of another would share
// that screen's keys (an Alt+D there could press the other screen's button), and it would go away with it.
// The program ends when its last open screen is closed, whichever screen that is.
class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(Services& services);

    // Runs once when the screen is loaded, before it is shown. It may unload the screen again.
    virtual void Form_Load() {}
    // Closes the screen for good; it is deleted once control returns to the event loop.
    void unload();
    bool isUnloaded() const { return unloaded_; }

protected:
    MessageAnswer showMessage(const Message& message);
    QString programFolder() const { return services_.programFolder; }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Enter presses the focused button, otherwise the default button; Esc presses the cancel button, if any.
    void keyPressEvent(QKeyEvent* event) override;
    // The button that Esc presses; a screen has none unless it names one.
    void setCancelButton(QPushButton* button) { cancel_ = button; }
    // Esc closes the screen as it closes a dialog, when no cancel button takes it. The described screens keep their
    // own keys; the program's other screens opt in.
    void closeOnEscape() { closesOnEscape_ = true; }
    // A fixed tool window: a small title bar with a close box, no minimise or maximise box.
    void becomeFixedToolWindow();

    Services& services_;

private:
    bool unloaded_ = false;
    QPushButton* cancel_ = nullptr;
    bool closesOnEscape_ = false;
};

// The client area of a screen with a menu bar: it fills the window under the bar, and the screen's controls stand in
// it at their design places, measured from its top left corner.
class ClientArea final : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget* screen)
        : QWidget(screen) {}
};
