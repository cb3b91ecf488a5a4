// SPDX-License-Identifier: GPL-3.0-or-later
// A failure of the store, the vault or a file operation, as the user is told of it.
#pragma once

#include <QString>
#include <stdexcept>

class Failure : public std::runtime_error {
public:
    // number: SQLite's extended result code, errno for file operations, or one of the vault's codes.
    Failure(int number, const QString& description);

    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};
