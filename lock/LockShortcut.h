// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+L from any window of the program, the boxes and dialogs Qt opens for it included, which carry none of the
// program's own shortcuts.
#pragma once

#include <QObject>
#include <functional>

class LockShortcut final : public QObject {
    Q_OBJECT
public:
    // While `isActive` holds, Ctrl+L calls `lock` once and goes to no window and no other shortcut.
    LockShortcut(std::function<bool()> isActive, std::function<void()> lock, QObject* parent = nullptr);
    ~LockShortcut() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> isActive_;
    std::function<void()> lock_;
};
