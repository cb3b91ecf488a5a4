// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging a borderless window by its background with the left mouse button.
#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

// The window follows the pointer from a press of the left button alone until that button is released, and never
// after. Under X11 the program moves the window itself: a move handed to the window manager (_NET_WM_MOVERESIZE)
// goes on following the pointer until the next click when the button is up before the manager takes the pointer (a
// quick click, or a short drag), and so does one asked for a second time during the same drag. A move event that
// arrives with the button up ends the drag as the release would, so a release lost on the way changes nothing. Where
// the program cannot place its own windows (Wayland), the compositor moves it, once per drag.
class WindowDrag final {
public:
    explicit WindowDrag(QWidget* window);

    // The buttons held after a press over the window's background, at the pointer's place on the screen.
    void pressed(Qt::MouseButtons buttons, const QPoint& global);
    // The buttons held while the pointer moves over the window (or away from it during a drag).
    void moved(Qt::MouseButtons buttons, const QPoint& global);
    void released();
    bool isDragging() const { return dragging_; }

private:
    QWidget* window_;
    // Where the pointer holds the window, from its top left corner.
    QPoint grip_;
    bool dragging_ = false;
    bool handedToCompositor_ = false;
};
