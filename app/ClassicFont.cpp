// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassicFont.h"

#include <QStringList>

QFont ClassicFont::make(const QString& family, qreal points, bool bold, bool italic) {
    QFont font;
    font.setFamilies(QStringList{family, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
