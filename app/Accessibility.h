// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the screens: names a person would say, and no hidden controls.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace Accessibility {
// The name a caption is said by: without the access key's "&", and a caption written with blanks between its
// letters ("&T a m a m", "&Ç ı K ı Ş") as the word it spells ("Tamam", "Çıkış"), so it is not read letter by letter.
QString spokenCaption(const QString& caption);

// Names `control` after the label that stands before it, without the label's closing colon and access key marker
// ("Şifreniz :" gives "Şifreniz", "&Başlangıç :" gives "Başlangıç"), and makes the label its buddy, so that screen
// readers also tell which label belongs to it.
void nameAfterLabel(QWidget* control, QLabel* label);

// From now on a screen shows screen readers only the controls it shows the user: a control the screen hides (the
// main screen's list of entry numbers) is left out of the accessibility tree. Installed by the first screen.
void keepHiddenControlsOutOfTheTree();
} // namespace Accessibility
