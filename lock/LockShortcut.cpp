// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockShortcut.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {
bool isLockKey(const QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_L && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
} // namespace

LockShortcut::LockShortcut(std::function<bool()> isActive, std::function<void()> lock, QObject* parent)
    : QObject(parent)
    , isActive_(std::move(isActive))
    , lock_(std::move(lock)) {
    // Every window's keys pass the application first.
    QCoreApplication::instance()->installEventFilter(this);
}

LockShortcut::~LockShortcut() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool LockShortcut::eventFilter(QObject* watched, QEvent* event) {
    if (!isLockKey(event) || !isActive_())
        return QObject::eventFilter(watched, event);
    // The shortcut override is taken, so the main window's "Kilitle" does not fire as well; the key press that
    // follows locks.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        lock_();
    return true;
}
