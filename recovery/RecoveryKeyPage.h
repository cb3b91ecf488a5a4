// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page of a recovery key, for the Print dialog and for its PDF: the key large, what it is for and where
// to keep it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QPagedPaintDevice;

namespace RecoveryKeyPage {
// What the key is for and where to keep it, as the key screen says it too.
QString purpose();
// Lays out the one page of `keyText` made at `moment` on `device`; throws a Failure when the device cannot be painted
// on (a printer that refuses the job).
void paint(QPagedPaintDevice& device, const QString& keyText, const QDateTime& moment);
// The same page as the bytes of a PDF file.
QByteArray pdf(const QString& keyText, const QDateTime& moment);
} // namespace RecoveryKeyPage
