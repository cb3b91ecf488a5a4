// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainScreen.h"

#include "AnaEkran.h"
#include "EntryTextArea.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

bool MainScreen::open(ScreenFixture& fixture) {
    return fixture.open<AnaEkran>() && fixture.activate();
}

QWidget* MainScreen::clientArea(const ScreenFixture& fixture) {
    return fixture.control("AnaEkranClientArea");
}

EntryTextArea* MainScreen::area(const ScreenFixture& fixture) {
    return fixture.control<EntryTextArea>("YaziAlani");
}

QLineEdit* MainScreen::field(const ScreenFixture& fixture, const char* name) {
    return fixture.control<QLineEdit>(name);
}

QListWidget* MainScreen::list1(const ScreenFixture& fixture) {
    return fixture.control<QListWidget>("List1");
}

QListWidget* MainScreen::list2(const ScreenFixture& fixture) {
    return fixture.control<QListWidget>("List2");
}

void MainScreen::clickItem(const ScreenFixture& fixture, int row) {
    QListWidget* list = list1(fixture);
    QListWidgetItem* item = list->item(row);
    if (!item)
        qFatal("List1 has no row %d", row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void MainScreen::save(ScreenFixture& fixture) {
    fixture.services.messages.answerNext(MessageAnswer::Yes);
    fixture.click("Command1");
}

QStringList MainScreen::items(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QString MainScreen::shownEntry(const QString& date, const QString& time, const QString& text) {
    return date + QStringLiteral(" - ") + time + QLatin1Char('\n') + QString(35, QLatin1Char('-')) + QLatin1Char('\n') +
           text;
}
