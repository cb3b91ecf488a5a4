// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts the screens were drawn with, and close stand-ins where a system lacks them.
#pragma once

#include <QFont>

namespace ClassicFont {
// `family` when the system has it, otherwise a font of similar width and the same kind (Times New Roman's metric
// twins for it, sans serifs for the others), so that texts fit their given places.
QFont make(const QString& family, qreal points, bool bold = false, bool italic = false);
} // namespace ClassicFont
