// SPDX-License-Identifier: GPL-3.0-or-later
// What the login says of a damaged diary file, never that the password is wrong, and the restore it offers.
#pragma once

#include "Services.h"

#include <QString>

namespace DamagedDiary {
// Says that DATA.MDB is damaged and why, names the newest whole automatic copy and data.zrv with their dates and
// entry counts, and offers to restore each in turn, its password asked as every restore asks it. The damaged file is
// kept beside the restored one. True when a copy took its place; a restore that fails says so and changes nothing.
bool tellAndOffer(Services& services, QWidget* parent, const QString& reason);
} // namespace DamagedDiary
