// SPDX-License-Identifier: GPL-3.0-or-later
#include "Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

namespace {
// Longer texts are pasted: one key event per character would take too long.
constexpr qsizetype kLongestTyped = 2000;

bool typable(const QList<uint>& characters) {
    // Counted in code points. A line break is not printable, so a text of several lines is pasted
    // even when short.
    return characters.size() <= kLongestTyped &&
           std::all_of(characters.begin(), characters.end(), [](uint c) { return QChar::isPrint(char32_t(c)); });
}
} // namespace

void Typing::enter(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    // UCS-4 joins surrogate pairs, so an emoji outside the basic plane becomes one key event
    // instead of two broken halves. An empty text passes typable() and sends no keys, leaving the
    // field empty.
    const QList<uint> characters = text.toUcs4();
    if (!typable(characters)) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (const uint character : characters) {
        const char32_t key = character;
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&key, 1), Qt::NoModifier);
    }
}
