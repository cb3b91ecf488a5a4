// SPDX-License-Identifier: GPL-3.0-or-later
// The question before a weak password is taken: it is never refused, only questioned, with the reasons.
#pragma once

#include "Services.h"

#include <QString>

namespace WeakPasswordQuestion {
// True for a fair password, asked nothing; for a weak one, true only when the user answers Yes to using it anyway.
// No is the default button, and the answer a lock gives an open question.
bool allows(Services& services, QWidget* parent, const QString& password);
} // namespace WeakPasswordQuestion
