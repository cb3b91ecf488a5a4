// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFixture.h"

#include "DiaryRecovery.h"
#include "RecoveryConfirmation.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

ProgramFixture::ProgramFixture(RecoveryKeyMade recoveryKey)
    : fakes(diary.folder())
    , key(diary.setPassword(kPassword))
    , program(fakes.services()) {
    if (recoveryKey == RecoveryKeyMade::Confirmed) {
        DiaryRecovery(diary.databasePath()).makeKey(*key);
        RecoveryConfirmation::keep(diary.databasePath(), *key);
    }
}

ProgramFixture::~ProgramFixture() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

qint64 ProgramFixture::addEntry(const QString& date, const QString& time, const QString& text) const {
    return diary.database().addEntry(date, time, *key, text);
}

bool ProgramFixture::openMain() {
    program.openMain(key);
    return main() != nullptr;
}

bool ProgramFixture::logIn(const QString& password) {
    if (!screen(QStringLiteral("GirisEkrani")))
        program.openLogin();
    QWidget* login = screen(QStringLiteral("GirisEkrani"));
    if (!login)
        return false;
    login->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(password);
    login->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    return main() != nullptr;
}

void ProgramFixture::lock() {
    program.session().lock();
}

void ProgramFixture::runCommand(const QString& name) {
    QWidget* window = main();
    QAction* action = window ? window->findChild<QAction*>(name) : nullptr;
    QVERIFY2(action, qPrintable(QStringLiteral("no command ") + name + QStringLiteral(" in the main screen")));
    action->trigger();
}

void ProgramFixture::passIdleMinutes(int minutes) {
    fakes.clock.moment = fakes.clock.moment.addSecs(qint64(minutes) * 60);
    program.idleLock().check();
}

void ProgramFixture::replaceSessionKey(DiaryKeyPtr newKey) {
    program.session().replaceKey(std::move(newKey));
}

void ProgramFixture::returnToLogin() {
    program.session().end(Session::End::Restore);
}

std::weak_ptr<const DiaryKey> ProgramFixture::sessionKey() const {
    return program.sessionKey();
}

bool ProgramFixture::isLocked() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !main() && screen(QStringLiteral("GirisEkrani")) && sessionKey().expired();
}

QWidget* ProgramFixture::screen(const QString& name) {
    const QWidgetList found = visibleScreens(name);
    return found.size() == 1 ? found.first() : nullptr;
}

QWidgetList ProgramFixture::visibleScreens(const QString& name) {
    QWidgetList found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == name)
            found << widget;
    return found;
}
