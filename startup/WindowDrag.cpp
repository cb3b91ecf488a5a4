// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowDrag.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {
bool compositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
} // namespace

WindowDrag::WindowDrag(QWidget* window)
    : window_(window) {}

void WindowDrag::pressed(Qt::MouseButtons buttons, const QPoint& global) {
    dragging_ = buttons == Qt::LeftButton;
    handedToCompositor_ = false;
    grip_ = global - window_->pos();
}

void WindowDrag::moved(Qt::MouseButtons buttons, const QPoint& global) {
    if (!dragging_)
        return;
    if (buttons != Qt::LeftButton) {
        released();
        return;
    }
    if (!compositorPlacesWindows()) {
        window_->move(global - grip_);
        return;
    }
    if (handedToCompositor_)
        return;
    handedToCompositor_ = true;
    if (QWindow* handle = window_->windowHandle())
        handle->startSystemMove();
}

void WindowDrag::released() {
    dragging_ = false;
    handedToCompositor_ = false;
}
