// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainScreenFixture.h"

#include "EntryTextArea.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

MainScreenFixture::MainScreenFixture() {
    // The screen receives its key straight from the fixture, so this one-byte blob only has to
    // fill the row.
    diary.execute(QStringLiteral("INSERT INTO Admin (pass) VALUES (x'00')"));
    diary.database().addBackupStamp(QStringLiteral("01.05.2006 - 10:00:00"));
}

MainScreenFixture::~MainScreenFixture() {
    // If the screen has already deleted itself, the QPointer is null and this does nothing.
    // Otherwise the screen goes here, before the services, navigator and key it was given.
    delete screen.data();
}

bool MainScreenFixture::open() {
    screen = new AnaEkran(services.services(), navigator, key);
    screen->Form_Load();
    screen->show();
    return QTest::qWaitForWindowActive(screen);
}

qint64 MainScreenFixture::addEntry(const QString& date, const QString& time, const QString& text) const {
    // This is the same key that open() hands to the screen.
    return diary.database().addEntry(date, time, *key, text);
}

QWidget* MainScreenFixture::control(const char* name) const {
    auto* widget = screen->findChild<QWidget*>(QLatin1String(name));
    // qFatal ends the test program, so a misspelt name stops here instead of returning null to the
    // callers.
    if (!widget)
        qFatal("the main screen has no control %s", name);
    return widget;
}

QLineEdit* MainScreenFixture::field(const char* name) const {
    // The cast gives null when the control exists but is of another class.
    return qobject_cast<QLineEdit*>(control(name));
}

EntryTextArea* MainScreenFixture::area() const {
    return qobject_cast<EntryTextArea*>(control("YaziAlani"));
}

QListWidget* MainScreenFixture::list1() const {
    return qobject_cast<QListWidget*>(control("List1"));
}

void MainScreenFixture::click(const char* name) const {
    QTest::mouseClick(control(name), Qt::LeftButton);
}

void MainScreenFixture::clickItem(int row) const {
    QListWidget* list = list1();
    // visualItemRect is in viewport coordinates, so the viewport gets the click; the row must
    // exist and be scrolled into view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void MainScreenFixture::save() {
    // The answer must be queued first, since the question comes up while the click is still being
    // handled.
    services.messages.answerNext(MessageAnswer::Yes);
    click("Command1");
}

QStringList MainScreenFixture::titles() const {
    QStringList titles;
    for (const Message& message : services.messages.shown())
        titles << message.title;
    return titles;
}

QList<qint64> MainScreenFixture::tableCounts() const {
    return {diary.count(QStringLiteral("Admin")), diary.count(QStringLiteral("HAYAT")),
            diary.count(QStringLiteral("YEDEK"))};
}

QString shownEntry(const QString& date, const QString& time, const QString& text) {
    // For "01.05.2006", "10:00:00" and "abc" the first line is "01.05.2006 - 10:00:00" and the
    // last "abc", with no newline after it.
    return date + QStringLiteral(" - ") + time + QLatin1Char('\n') + QString(35, QLatin1Char('-')) + QLatin1Char('\n') +
           text;
}
