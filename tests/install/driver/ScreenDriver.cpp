// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {
constexpr int kPollMs = 50;
// A step that cannot be done in this time will never be: the program hangs or shows something else.
constexpr qint64 kStepDeadlineMs = 60000;

QWidget* screen(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name)
            return window;
    return nullptr;
}

template <class T> T* control(const QStringList& step) {
    QWidget* window = screen(step.value(1));
    return window ? window->findChild<T*>(step.value(2)) : nullptr;
}

QMessageBox* boxInFront() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Types `text` into `widget` a key at a time. QTest::keyClicks knows Latin-1 letters only, not ş or ı.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

QMessageBox::StandardButton buttonNamed(const QString& name) {
    if (name == QStringLiteral("Yes"))
        return QMessageBox::Yes;
    if (name == QStringLiteral("No"))
        return QMessageBox::No;
    return QMessageBox::Ok;
}
} // namespace

ScreenDriver::ScreenDriver(const QString& stepsFile)
    : log_(stepsFile + QStringLiteral(".log")) {
    QFile file(stepsFile);
    if (!log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) || !file.open(QIODevice::ReadOnly))
        std::_Exit(4);
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        steps_ << line;
    waited_.start();
    QTimer::singleShot(kPollMs, this, &ScreenDriver::poll);
}

// Each poll is a timer of its own, so that polling goes on inside the nested event loop of a box a step opened.
void ScreenDriver::poll() {
    if (next_ == steps_.size()) {
        log(QStringLiteral("finished"));
        return;
    }
    const QStringList step = steps_[next_].split(QLatin1Char('|'));
    const QString why = notReady(step);
    if (!why.isEmpty()) {
        if (waited_.hasExpired(kStepDeadlineMs))
            fail(why);
        QTimer::singleShot(kPollMs, this, &ScreenDriver::poll);
        return;
    }
    ++next_;
    waited_.restart();
    log(QStringLiteral("done ") + step.join(QLatin1Char('|')));
    QTimer::singleShot(kPollMs, this, &ScreenDriver::poll);
    perform(step);
}

QString ScreenDriver::notReady(const QStringList& step) const {
    const QString& kind = step.value(0);
    if (kind == QStringLiteral("screen"))
        return screen(step.value(1)) ? QString() : QStringLiteral("no screen ") + step.value(1);
    if (kind == QStringLiteral("answer")) {
        const QMessageBox* box = boxInFront();
        if (!box)
            return QStringLiteral("no message box");
        return box->text().contains(step.value(2)) ? QString() : QStringLiteral("the box says: ") + box->text();
    }
    if (kind == QStringLiteral("label")) {
        const QLabel* label = control<QLabel>(step);
        return label && label->text() == step.value(3)
                   ? QString()
                   : QStringLiteral("the label reads: ") + (label ? label->text() : QStringLiteral("(none)"));
    }
    if (kind == QStringLiteral("count")) {
        const QListWidget* list = control<QListWidget>(step);
        return list && list->count() == step.value(3).toInt() ? QString()
                                                              : QStringLiteral("the list holds another count");
    }
    if (kind == QStringLiteral("type") || kind == QStringLiteral("click")) {
        const QWidget* widget =
            kind == QStringLiteral("click") ? control<QAbstractButton>(step) : control<QWidget>(step);
        return widget && widget->isEnabled() && !boxInFront() ? QString() : QStringLiteral("no control to use");
    }
    return QStringLiteral("unknown step");
}

void ScreenDriver::perform(const QStringList& step) {
    const QString& kind = step.value(0);
    if (kind == QStringLiteral("type"))
        typeInto(control<QWidget>(step), step.value(3));
    else if (kind == QStringLiteral("click"))
        QTest::mouseClick(control<QAbstractButton>(step), Qt::LeftButton);
    else if (kind == QStringLiteral("answer"))
        QTest::mouseClick(boxInFront()->button(buttonNamed(step.value(1))), Qt::LeftButton);
}

void ScreenDriver::log(const QString& line) {
    log_.write(line.toUtf8() + '\n');
}

void ScreenDriver::fail(const QString& why) {
    log(QStringLiteral("failed %1: %2").arg(steps_[next_], why));
    std::_Exit(3);
}

// The plugin Qt finds under generic/ in QT_PLUGIN_PATH; the text after its key names the steps file.
class ScreenDriverPlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "screendriver.json")
public:
    QObject* create(const QString& key, const QString& stepsFile) override {
        return key == QStringLiteral("screendriver") ? new ScreenDriver(stepsFile) : nullptr;
    }
};

#include "ScreenDriver.moc"
