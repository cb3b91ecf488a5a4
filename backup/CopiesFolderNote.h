// SPDX-License-Identifier: GPL-3.0-or-later
// The plain note, beside the diary, of the folder the automatic copies go to: the login reads it when the diary is
// damaged, as the setting itself is sealed inside DATA.MDB under the key that the damage may have taken with it.
// What it names is only a place to look: a copy found there is checked, and opens only with its own password.
#pragma once

#include <QString>
#include <optional>

namespace CopiesFolderNote {
// The folder the note in `programFolder` names; nothing when there is none or it cannot be read.
std::optional<QString> read(const QString& programFolder);
// Makes the note name `folder`; does nothing when it says so already. A failure to write it is thrown as a Failure
// and leaves the note as it was.
void write(const QString& programFolder, const QString& folder);
} // namespace CopiesFolderNote
