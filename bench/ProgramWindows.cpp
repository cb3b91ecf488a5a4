// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramWindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

// Finds a program window by object name and notes when a named widget is painted, through an event
// filter on qApp, which must outlive the PaintWatch.
PaintWatch::PaintWatch(QString objectName)
    : objectName_(std::move(objectName)) {
    qApp->installEventFilter(this);
}

PaintWatch::~PaintWatch() {
    qApp->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->objectName() == objectName_)
        painted = true;
    // False lets the event go on to its widget, so watching changes nothing.
    return false;
}

QWidget* visibleWindow(const QString& objectName) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == objectName && window->isVisible())
            return window;
    return nullptr;
}
