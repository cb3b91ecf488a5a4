// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a running program's screens as a user would, with key and mouse events, from a file of steps. It lives in
// a Qt generic plugin (QT_QPA_GENERIC_PLUGINS=screendriver:<steps file>) that Qt loads into the program at start, so
// that a test drives the real, packaged executable and the program carries nothing for it.
//
// One step a line, its fields separated by '|':
//   screen|S            the screen S stands (a visible window of that object name)
//   type|S|C|text       types the text into control C of screen S
//   click|S|C           clicks button C of screen S
//   answer|B|words      the message box in front holds the words; presses its button B (Ok, Yes or No)
//   label|S|C|text      label C of screen S reads the text
//   count|S|C|n         list C of screen S holds n rows
// Each step waits until it can be done, for a while. The log file (the steps file's name followed by ".log") gets
// "done <step>" for each step, then "finished"; or "failed <step>: why", and the program ends at once.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QStringList>

class QWidget;

class ScreenDriver final : public QObject {
    Q_OBJECT
public:
    explicit ScreenDriver(const QString& stepsFile);

private:
    void poll();
    // Why the step cannot be done yet; empty when it can.
    QString notReady(const QStringList& step) const;
    void perform(const QStringList& step);
    void log(const QString& line);
    [[noreturn]] void fail(const QString& why);

    QStringList steps_;
    qsizetype next_ = 0;
    QElapsedTimer waited_;
    QFile log_;
};
