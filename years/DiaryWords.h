// SPDX-License-Identifier: GPL-3.0-or-later
// How many words an entry text holds, for the statistics of the years.
#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace DiaryWords {
// A word is a run of letters and digits of any script (with the marks on them); everything else separates words,
// except an apostrophe (' or ’) between two of them, which Turkish puts before the endings of a name: "İzmir'de" is
// one word, "3'te" too. So "Bugün 2 kez, İzmir'de!" holds four words, and "--" or "#" none.
qsizetype count(QStringView text);
// count of the text that the UTF-8 bytes `utf8` spell, without turning them into a QString; gives what count gives
// on QString::fromUtf8(utf8).
qsizetype countUtf8(QByteArrayView utf8);
} // namespace DiaryWords
