// SPDX-License-Identifier: GPL-3.0-or-later
// What the spelling tests share: the Turkish dictionary Debian installs, read once per test program, and the words
// a text area shows marked.
#pragma once

#include "SpellDictionary.h"

#include <QStringList>
#include <memory>

class QTextDocument;

// Stops the test program with a message naming the package when the dictionary is not installed.
std::shared_ptr<SpellDictionary> turkishDictionary();

// The words of `document` drawn with the spelling mark, in order.
QStringList markedWords(const QTextDocument& document);
