// SPDX-License-Identifier: GPL-3.0-or-later
// The plain text of an HTML text as a reader sees it on the page.
#pragma once

#include <QString>

namespace HtmlText {
// The text of `html`: a line per paragraph, list item, heading or table row, "<br>" a line break, blanks collapsed
// as a browser collapses them (kept inside <pre>), a list item led by "- ", scripts, styles and the head left out.
// Nothing is loaded: no image, style sheet or address. `images` counts the <img> elements. HTML the parser cannot
// take at all throws RefusedFile naming `place`.
//
// libxml2's HTML parser reads it, not QTextDocument: that one reads the local files a page names for its images and
// style sheets, takes time that grows with the square of the nesting, and drops the text after some elements.
QString plainText(const QString& html, const QString& place, qint64& images);
} // namespace HtmlText
