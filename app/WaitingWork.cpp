// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitingWork.h"

#include "Services.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace {
// Short work shows no window at all.
constexpr int kShowAfterMs = 400;
// How often the window looks at the work's progress.
constexpr int kProgressEveryMs = 100;
// The bar counts in thousandths, so that any number of steps fits its int range.
constexpr int kBarSteps = 1000;

void showProgress(QProgressDialog& window, const WorkProgress& progress) {
    const qint64 total = progress.total();
    if (total <= 0) {
        window.setRange(0, 0);
        return;
    }
    window.setRange(0, kBarSteps);
    window.setValue(int(std::min(progress.done(), total) * kBarSteps / total));
}
// The busy window of a wait, shown only once the work has taken kShowAfterMs.
void prepareBusyWindow(QProgressDialog& progress) {
    progress.setWindowTitle(kApplicationTitle);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(kShowAfterMs);
    // The window shows after kShowAfterMs only once it has a value: a busy bar's is its minimum.
    progress.setValue(0);
}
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
    prepareBusyWindow(progress);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    thread->start();
    // A thread that finished before the loop runs has queued its signal already: the loop ends at once.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    QApplication::restoreOverrideCursor();
    if (error)
        std::rethrow_exception(error);
}

bool runWhileWaitingAtMost(QWidget* parent, const QString& label, int limitMs, std::function<void()> work) {
    // Shared with the thread, which may outlive this call.
    struct Run {
        std::function<void()> work;
        std::exception_ptr error;
    };
    auto run = std::make_shared<Run>(Run{std::move(work), nullptr});
    QThread* thread = QThread::create([run] {
        try {
            run->work();
        } catch (...) {
            run->error = std::current_exception();
        }
        run->work = nullptr;
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);

    QProgressDialog progress(label, QString(), 0, 0, parent);
    prepareBusyWindow(progress);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPointer<QThread> watched(thread);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
    // A thread that ended has either been deleted by now or is about to be; one still running is left.
    const bool ended = !watched || watched->wait(QDeadlineTimer(0));
    if (!ended)
        return false;
    if (run->error)
        std::rethrow_exception(run->error);
    return true;
}

bool runWithProgress(QWidget* parent, const QString& label, const std::function<bool(WorkProgress&)>& work) {
    WorkProgress progress;
    bool completed = false;
    std::exception_ptr error;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            completed = work(progress);
        } catch (...) {
            error = std::current_exception();
        }
    }));
    bool finished = false;
    QObject::connect(thread.get(), &QThread::finished, thread.get(), [&finished] { finished = true; });

    QProgressDialog window(label, QStringLiteral("&İptal"), 0, 0, parent);
    window.setObjectName(kProgressWindowName);
    window.setWindowTitle(kApplicationTitle);
    window.setWindowModality(Qt::ApplicationModal);
    window.setAutoReset(false);
    window.setAutoClose(false);
    window.setMinimumDuration(kShowAfterMs);
    QObject::connect(&window, &QProgressDialog::canceled, &window, [&window, &progress] {
        progress.cancel();
        window.setLabelText(QStringLiteral("İptal ediliyor..."));
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&window, &progress] { showProgress(window, progress); });
    poll.start(kProgressEveryMs);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    thread->start();
    QEventLoop loop;
    while (!finished) {
        // Until the window is up nothing keeps the other windows from input, so input waits; once it is up, its
        // modality does that and its İptal button takes clicks.
        const QEventLoop::ProcessEventsFlags input =
            window.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
        loop.processEvents(input | QEventLoop::WaitForMoreEvents);
    }
    thread->wait();
    QApplication::restoreOverrideCursor();
    if (error)
        std::rethrow_exception(error);
    return completed;
}
