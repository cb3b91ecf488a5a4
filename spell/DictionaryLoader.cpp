// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictionaryLoader.h"

#include "Failure.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <utility>

namespace {
struct Waiter {
    QPointer<QObject> receiver;
    std::function<void(const DictionaryLoader::Result&)> ready;
};
} // namespace

// One read per dictionary, and who waits for it.
struct DictionaryLoader::Load {
    DictionaryFiles files;
    bool done = false;
    Result result;
    std::vector<Waiter> waiting;
};

DictionaryLoader::DictionaryLoader()
    : loads_(std::make_shared<Loads>()) {}

DictionaryLoader::~DictionaryLoader() = default;

void DictionaryLoader::finish(const std::shared_ptr<Load>& load, const std::weak_ptr<Loads>& loads, Result result) {
    load->done = true;
    load->result = std::move(result);
    // A failed read is not kept: the files may be put right while the program runs.
    if (const std::shared_ptr<Loads> known = loads.lock(); known && !load->result.dictionary)
        std::erase(*known, load);
    for (Waiter& waiter : std::exchange(load->waiting, {}))
        if (waiter.receiver)
            waiter.ready(load->result);
}

void DictionaryLoader::start(const std::shared_ptr<Load>& load, std::weak_ptr<Loads> loads) {
    // The global pool's threads are waited for when the application object goes, so a read never outlives it.
    QThreadPool::globalInstance()->start([load, loads = std::move(loads), files = load->files] {
        Result result;
        try {
            result.dictionary = std::make_shared<SpellDictionary>(files);
        } catch (const Failure& failure) {
            result.failure = failure.description();
        } catch (const std::bad_alloc&) {
            result.failure = QStringLiteral("Sözlük için bellek yetmedi.");
        }
        // Once the application object is going, nobody waits for the dictionary any more.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [load, loads, result = std::move(result)] { finish(load, loads, result); },
                Qt::QueuedConnection);
    });
}

void DictionaryLoader::request(const DictionaryFiles& files, QObject* receiver,
                               std::function<void(const Result&)> ready) {
    std::shared_ptr<Load> load;
    for (const std::shared_ptr<Load>& known : *loads_)
        if (known->files == files)
            load = known;
    if (load && load->done) {
        QTimer::singleShot(0, receiver, [result = load->result, ready = std::move(ready)] { ready(result); });
        return;
    }
    if (!load) {
        load = std::make_shared<Load>();
        load->files = files;
        loads_->push_back(load);
        start(load, loads_);
    }
    load->waiting.push_back({receiver, std::move(ready)});
}
