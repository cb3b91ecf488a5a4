// SPDX-License-Identifier: GPL-3.0-or-later
// Reads spelling dictionaries off the user interface thread and keeps each one read for as long as the loader lives:
// the dictionary does not change while the program runs, and each login opens a new main screen that asks for it
// again. The program holds one loader for its whole run and hands it to the screens among its services.
#pragma once

#include "SpellDictionary.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class DictionaryLoader final {
public:
    // The dictionary, or nothing and why it could not be read.
    struct Result {
        std::shared_ptr<SpellDictionary> dictionary;
        QString failure;
    };

    DictionaryLoader();
    // A read still running ends unheard.
    ~DictionaryLoader();
    DictionaryLoader(const DictionaryLoader&) = delete;
    DictionaryLoader& operator=(const DictionaryLoader&) = delete;

    // Calls `ready` on the user interface thread once the dictionary of `files` is read, unless `receiver` is gone by
    // then. A dictionary read before is handed over at the next turn of the event loop, never during this call.
    void request(const DictionaryFiles& files, QObject* receiver, std::function<void(const Result&)> ready);

private:
    struct Load;
    using Loads = std::vector<std::shared_ptr<Load>>;

    static void start(const std::shared_ptr<Load>& load, std::weak_ptr<Loads> loads);
    static void finish(const std::shared_ptr<Load>& load, const std::weak_ptr<Loads>& loads, Result result);

    // Touched on the user interface thread only; a read holds it weakly, so the loader may go before the read ends.
    std::shared_ptr<Loads> loads_;
};
