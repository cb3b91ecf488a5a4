// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordBox.h"

#include "Controls.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {
// The application's style, except that password boxes show "*" rather than the style's own dot.
class StarPasswordStyle final : public QProxyStyle {
public:
    // QProxyStyle takes ownership of its base style, so a fresh instance is created by name.
    // Wrapping the application's own style object would delete it together with the first box
    // destroyed.
    StarPasswordStyle()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

PasswordBox::PasswordBox(QWidget* parent)
    : QLineEdit(parent) {
    auto* style = new StarPasswordStyle;
    // setStyle() takes no ownership. With the box as parent, the style is deleted along with it.
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

void PasswordBox::markRefused() {
    // palette() gives a copy, so the new colour shows only once it is set back.
    QPalette refused = palette();
    refused.setColor(QPalette::Base, QColor(255, 0, 0));
    setPalette(refused);
}

PasswordBox* placePasswordBox(QWidget* screen, const char* name, const QRect& place) {
    auto* box = Controls::place<PasswordBox>(screen, name, place);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}
