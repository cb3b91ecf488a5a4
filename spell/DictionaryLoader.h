// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a spelling dictionary off the user interface thread, once per program run: the dictionary does not change
// while the program runs, and each login opens a new main screen that asks for it again.
#pragma once

#include "SpellDictionary.h"

#include <QObject>
#include <functional>
#include <memory>

namespace DictionaryLoader {
// The dictionary, or nothing and why it could not be read.
struct Result {
    std::shared_ptr<SpellDictionary> dictionary;
    QString failure;
};

// Calls `ready` on the user interface thread once the dictionary of `files` is read, unless `receiver` is gone by
// then. A dictionary read before is handed over at the next turn of the event loop, never during this call.
void request(const DictionaryFiles& files, QObject* receiver, std::function<void(const Result&)> ready);
} // namespace DictionaryLoader
