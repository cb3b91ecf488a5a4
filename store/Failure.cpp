// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failure.h"

// Keeps the text as UTF-8 for what() and as QString for description().
Failure::Failure(int number, const QString& description)
    : std::runtime_error(description.toStdString())
    , number_(number)
    , description_(description) {}
