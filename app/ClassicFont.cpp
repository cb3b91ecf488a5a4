// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassicFont.h"

#include <QStringList>

// Builds a font from a list of families that Qt tries in order, the requested one first. Times New
// Roman gets serif substitutes and a serif hint; every other family gets the sans serif ones.
QFont ClassicFont::make(const QString& family, qreal points, bool bold, bool italic) {
    const bool serif = family == QLatin1String("Times New Roman");
    QFont font;
    font.setFamilies(serif ? QStringList{family, QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")}
                           : QStringList{family, QStringLiteral("Microsoft Sans Serif"),
                                         QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
