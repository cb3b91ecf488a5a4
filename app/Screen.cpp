// SPDX-License-Identifier: GPL-3.0-or-later
#include "Screen.h"

#include "Accessibility.h"
#include "DialogKeys.h"

#include <QCloseEvent>
#include <QKeyEvent>

Screen::Screen(Services& services)
    : QWidget(nullptr)
    , services_(services) {
    Accessibility::keepHiddenControlsOutOfTheTree();
}

void Screen::unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    close();
    deleteLater();
}

MessageAnswer Screen::showMessage(const Message& message) {
    return services_.messages.show(this, message);
}

void Screen::showEvent(QShowEvent* event) {
    // Qt lets only plain windows and dialogs end the program when the last of them closes, and takes this from
    // tool windows whenever their flags are set. Every screen counts, so closing the main screen leaves the others
    // open and usable beside it.
    setAttribute(Qt::WA_QuitOnClose);
    QWidget::showEvent(event);
}

void Screen::becomeFixedToolWindow() {
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

void Screen::keyPressEvent(QKeyEvent* event) {
    if (DialogKeys::press(this, *event, cancel_))
        return;
    if (closesOnEscape_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Through the window's close, so that a screen that asks before closing asks here too.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Screen::closeEvent(QCloseEvent* event) {
    // The window's close box unloads the screen just as its own buttons do.
    event->accept();
    if (!unloaded_) {
        unloaded_ = true;
        deleteLater();
    }
}
