// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks that drive the real program look for in its windows.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Notes the paint of the widget named `objectName`, watching every event of the application while it lives.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QString objectName);
    ~PaintWatch() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool painted = false;

private:
    QString objectName_;
};

// The shown top-level window named `objectName`, or null.
QWidget* visibleWindow(const QString& objectName);
