// SPDX-License-Identifier: GPL-3.0-or-later
// Text put into a screen's field the way a user puts it there.
#pragma once

#include <QString>

class QWidget;

namespace Typing {
// Gives `field` the focus and empties it with Ctrl+A and Delete, then enters `text`: a short text of printable
// characters key by key, one key per character (an emoji is one key, as a keyboard or an emoji picker sends it);
// anything else, such as NUL characters or megabytes of text, by pasting it from the clipboard with Ctrl+V.
void enter(QWidget* field, const QString& text);
} // namespace Typing
