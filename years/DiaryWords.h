// SPDX-License-Identifier: GPL-3.0-or-later
// How many words an entry text holds, for the statistics of the years.
#pragma once

#include <QStringView>

namespace DiaryWords {
// A word is a run of letters and digits of any script (with the marks on them); everything else separates words,
// except an apostrophe (' or ’) between two of them, which Turkish puts before the endings of a name: "İzmir'de" is
// one word, "3'te" too. So "Bugün 2 kez, İzmir'de!" holds four words, and "--" or "#" none.
qsizetype count(QStringView text);
} // namespace DiaryWords
