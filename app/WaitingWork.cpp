// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitingWork.h"

#include "Services.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <exception>
#include <memory>

namespace {
// Short work shows no window at all.
constexpr int kShowAfterMs = 400;
} // namespace

void runWhileWaiting(QWidget* parent, const QString& label, const std::function<void()>& work) {
    std::exception_ptr error;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    QProgressDialog progress(label, QString(), 0, 0, parent);
    progress.setWindowTitle(kApplicationTitle);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(kShowAfterMs);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    thread->start();
    // A thread that finished before the loop runs has queued its signal already: the loop ends at once.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    QApplication::restoreOverrideCursor();
    if (error)
        std::rethrow_exception(error);
}
