// SPDX-License-Identifier: GPL-3.0-or-later
// What the list rebuild is measured with: the real main screen, and the raw read it is compared to.
#pragma once

#include "AnaEkran.h"
#include "CommandTable.h"
#include "TestServices.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

// The real main screen on the diary in `folder`, shown offscreen; its one-second pause does nothing.
class ShownMainScreen final {
public:
    ShownMainScreen(const QString& folder, DiaryKeyPtr key);

    // Form_Load or ListeYenile, then the layout and painting they leave for the event loop, which the user waits
    // for as well.
    void load();
    void rebuild();
    int listedEntries() const;

private:
    TestServices services_;
    RecordingNavigator navigator_;
    CommandTable commands_;
    AnaEkran screen_;
};

using RawEntryList = std::vector<std::pair<long long, std::string>>;

// SAY and TARIH of every entry in the diary in `folder`, read straight through SQLite's C API into a vector: the least
// a program must do to list the entries.
RawEntryList readEntryListRaw(const QString& folder);
