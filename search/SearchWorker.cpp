// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchWorker.h"

#include "DiaryDatabase.h"
#include "Failure.h"

namespace {
// Hands every report of the search thread to the worker on the user interface thread.
class Forwarder final : public SearchListener {
public:
    Forwarder(std::function<void(const SearchHit&)> found, std::function<void(qint64, qint64)> progressed)
        : found_(std::move(found))
        , progressed_(std::move(progressed)) {}
    // Runs on the search thread; this class does not change threads itself, the functions it was
    // given must do that.
    void found(const SearchHit& hit) override { found_(hit); }
    void progressed(qint64 done, qint64 total) override { progressed_(done, total); }

private:
    std::function<void(const SearchHit&)> found_;
    std::function<void(qint64, qint64)> progressed_;
};
} // namespace

SearchWorker::SearchWorker(QObject* parent)
    : QObject(parent) {
    // Qt needs these types registered to carry them as signal arguments through queued
    // connections.
    qRegisterMetaType<SearchHit>();
    qRegisterMetaType<SearchTally>();
}

// The path and the text are captured by value, as the search outlives this call. Each report is
// posted under the run's `id`.
void SearchWorker::start(const QString& databasePath, DiaryKeyPtr key, const QString& typed, MarkRule marks) {
    runs_.start(
        [this, databasePath, key = std::move(key), typed, marks](quint64 id, const std::atomic<bool>& cancelled) {
            // The hit is copied into the posted function, because the reference need not stay
            // valid after this call returns.
            Forwarder forwarder([this, id](const SearchHit& hit) { runs_.post(id, [this, hit] { emit found(hit); }); },
                                [this, id](qint64 done, qint64 total) {
                                    runs_.post(id, [this, done, total] { emit progressed(done, total); });
                                });
            try {
                // The matcher is built inside the run, so no two searches share one.
                TextMatcher matcher(typed, marks);
                const SearchTally tally =
                    DiarySearch::run(DiaryDatabase(databasePath), *key, matcher, cancelled, forwarder);
                // The final `true` is given only with the reports that end a run, finished and
                // failed.
                runs_.post(
                    id, [this, tally] { emit finished(tally); }, true);
            } catch (const Failure& failure) {
                // Number and description are copied out, since the exception is gone by the time
                // the posted function runs.
                runs_.post(
                    id,
                    [this, number = failure.number(), description = failure.description()] {
                        emit failed(number, description);
                    },
                    true);
            } catch (const std::exception& failure) {
                // A standard exception carries no number, so 0 is reported.
                runs_.post(
                    id, [this, description = QString::fromLocal8Bit(failure.what())] { emit failed(0, description); },
                    true);
            }
        });
}
