// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

ScreenFixture::ScreenFixture(bool withDatabase)
    : diary(withDatabase)
    , services(diary.folder()) {
    navigator.session.begin(key);
}

ScreenFixture::~ScreenFixture() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

Screen& ScreenFixture::screen() const {
    if (!screen_)
        qFatal("the screen the test opened is no longer there");
    return *screen_;
}

bool ScreenFixture::activate() const {
    screen().activateWindow();
    return QTest::qWaitForWindowActive(&screen());
}

QString ScreenFixture::text(const char* name) const {
    return control(name)->property("text").toString();
}

void ScreenFixture::click(const char* name) const {
    QTest::mouseClick(control(name), Qt::LeftButton);
}

void ScreenFixture::type(const char* name, const QString& text) const {
    auto* box = control<QLineEdit>(name);
    box->clear();
    QTest::keyClicks(box, text);
}

QString ScreenFixture::focused() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

qint64 ScreenFixture::addEntry(const QString& date, const QString& time, const QString& text) const {
    return diary.database().addEntry(date, time, *key, text);
}

QWidget& ScreenFixture::window(const QString& name) {
    QWidgetList found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name)
            found << window;
    if (found.size() != 1)
        qFatal("%lld windows named %s are open, not one", qint64(found.size()), qPrintable(name));
    return *found.first();
}

qsizetype ScreenFixture::openCount(const QString& name) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::count_if(windows.begin(), windows.end(),
                         [&](const QWidget* window) { return window->isVisible() && window->objectName() == name; });
}

void ScreenFixture::missing(const QWidget& window, const char* name) {
    qFatal("%s has no control named %s", qPrintable(window.objectName()), name);
}
