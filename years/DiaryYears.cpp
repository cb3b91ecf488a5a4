// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryYears.h"

#include "CapabilityHost.h"
#include "ProgramFolder.h"

#include <QTimer>

// Turns the session's signals into builds of the index: three of them lead to rebuild, which only
// starts the worker, and the end of the session leads to drop. A finished build replaces index_
// and unopened_ together before changed is emitted; a failed one leaves both as they were and only
// tells the session.
DiaryYears::DiaryYears(CapabilityHost& host)
    : host_(host) {
    // If the key is gone by the time the timer fires, rebuild does nothing.
    connect(&host.session, &Session::begun, this, [this] { QTimer::singleShot(0, this, &DiaryYears::rebuild); });
    connect(&host.session, &Session::entriesChanged, this, &DiaryYears::rebuild);
    connect(&host.session, &Session::keyReplaced, this, &DiaryYears::rebuild);
    connect(&host.session, &Session::ending, this, &DiaryYears::drop);
    connect(&worker_, &YearsWorker::built, this, [this](std::shared_ptr<YearsIndex> index, qint64 unopened) {
        index_ = std::move(index);
        unopened_ = unopened;
        emit changed();
    });
    connect(&worker_, &YearsWorker::failed, this, [this](int, const QString& description) {
        host_.session.tell(QStringLiteral("Takvim ve istatistik hazırlanamadı: ") + description);
    });
}

void DiaryYears::rebuild() {
    if (const DiaryKeyPtr key = host_.session.key())
        worker_.start(ProgramFolder(host_.services.programFolder).diaryFile(), key);
}

void DiaryYears::drop() {
    // The key goes with the session: no build may keep it.
    worker_.cancelAndWait();
    // Releases only this object's share; whoever took the index keeps it alive until changed makes
    // them let go.
    index_.reset();
    unopened_ = 0;
    emit changed();
}
