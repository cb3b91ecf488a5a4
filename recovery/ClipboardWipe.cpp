// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardWipe.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

namespace ClipboardWipe {
void copy(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // The clipboard lives as long as the program; the timer with it, so that closing the screen does not keep the
    // secret there for good. A second copy starts its own timer; the first one finds its text gone or the same.
    auto* timer = new QTimer(clipboard);
    timer->setObjectName(kTimerName);
    timer->setSingleShot(true);
    timer->setInterval(kWipeAfterMs);
    QObject::connect(timer, &QTimer::timeout, clipboard, [clipboard, timer, text] {
        if (clipboard->text() == text)
            clipboard->clear();
        timer->deleteLater();
    });
    timer->start();
}

void wipeNow() {
    // The waiting timers know their texts: each looks at once and goes.
    for (QTimer* timer : QGuiApplication::clipboard()->findChildren<QTimer*>(kTimerName))
        timer->start(0);
}
} // namespace ClipboardWipe
