// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandTable.h"

void CommandTable::add(Command command) {
    items_.push_back({std::move(command), std::exchange(groupStarting_, false) && !items_.empty()});
}

void CommandTable::startGroup() {
    groupStarting_ = true;
}
