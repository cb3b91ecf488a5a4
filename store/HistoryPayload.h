// SPDX-License-Identifier: GPL-3.0-or-later
// What a history row holds sealed: a version's date, time and text, when and where it was replaced, and its counter
// and parents, which must agree with the row's plain columns for the version to open. It is a compact JSON object.
#pragma once

#include "EntryHistory.h"

#include <QByteArray>

namespace HistoryPayload {
// The payload of `version`, the bytes QJsonDocument writes for it in its compact form, written without building a
// document: sync writes one for every edit it receives.
QByteArray of(const EntryVersion& version);
// The same with `utf8Text`, valid UTF-8, as the version's text (its `text` is not read): for a text just opened,
// which then never turns into a QString.
QByteArray of(const EntryVersion& version, QByteArrayView utf8Text);
// Fills `version` from its opened payload; false when it is not one or does not agree with the row.
bool read(const QByteArray& plain, EntryVersion& version);
} // namespace HistoryPayload
