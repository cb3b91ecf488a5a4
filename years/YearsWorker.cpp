// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearsWorker.h"

#include "DiaryDatabase.h"
#include "Failure.h"
#include "YearsReader.h"

// A build runs as one background task that reads the index and posts at most one outcome under its
// run id: the index, or a failure.
YearsWorker::YearsWorker(QObject* parent)
    : QObject(parent) {}

void YearsWorker::start(const QString& databasePath, DiaryKeyPtr key) {
    runs_.start([this, databasePath, key = std::move(key)](quint64 id, const std::atomic<bool>& cancelled) {
        try {
            // The database is a temporary opened inside the task, so it is destroyed before the
            // result is posted.
            std::optional<YearsBuild> build = YearsReader::read(DiaryDatabase(databasePath), *key, cancelled);
            if (build)
                runs_.post(
                    id, [this, build = std::move(*build)] { emit built(build.index, build.unopened); }, true);
        } catch (const Failure& failure) {
            // Number and text are copied out because the exception may be gone when the closure
            // runs.
            runs_.post(
                id,
                [this, number = failure.number(), description = failure.description()] {
                    emit failed(number, description);
                },
                true);
        } catch (const std::exception& failure) {
            // A std::exception carries no number, so 0 is sent.
            runs_.post(
                id, [this, description = QString::fromLocal8Bit(failure.what())] { emit failed(0, description); },
                true);
        }
    });
}
