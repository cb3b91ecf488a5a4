// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include "Screen.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLocale>
#include <algorithm>

namespace {
// A screen's place in the accessibility tree, or its client area's: its controls, less those it hides.
class ScreenAccessible final : public QAccessibleWidget {
public:
    ScreenAccessible(QWidget* screen, QAccessible::Role role)
        : QAccessibleWidget(screen, role) {}

    int childCount() const override { return int(shownControls().size()); }

    QAccessibleInterface* child(int index) const override {
        const QWidgetList shown = shownControls();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(shownControls().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QWidgetList shownControls() const {
        QWidgetList shown;
        for (QWidget* control : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isWindow() && control->isVisibleTo(widget()))
                shown << control;
        return shown;
    }
};

QAccessibleInterface* screenAccessible(const QString&, QObject* object) {
    if (auto* screen = qobject_cast<Screen*>(object))
        return new ScreenAccessible(screen, QAccessible::Window);
    if (auto* area = qobject_cast<ClientArea*>(object))
        return new ScreenAccessible(area, QAccessible::Client);
    return nullptr;
}
} // namespace

QString Accessibility::spokenCaption(const QString& caption) {
    QString text = caption;
    text.remove(QLatin1Char('&'));
    const QStringList letters = text.split(QLatin1Char(' '));
    const bool spelledOut = letters.size() > 1 && std::all_of(letters.begin(), letters.end(),
                                                              [](const QString& letter) { return letter.size() == 1; });
    if (!spelledOut)
        return text;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString word = turkish.toLower(letters.join(QString()));
    return turkish.toUpper(word.left(1)) + word.mid(1);
}

void Accessibility::nameAfterLabel(QWidget* control, QLabel* label) {
    // A label that gives its control an access key ("&Başlangıç :") is said without the "&", as a caption is.
    QString name = spokenCaption(label->text().trimmed());
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    control->setAccessibleName(name.trimmed());
    label->setBuddy(control);
}

void Accessibility::keepHiddenControlsOutOfTheTree() {
    static const bool installed = [] {
        QAccessible::installFactory(screenAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
