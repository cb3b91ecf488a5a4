// SPDX-License-Identifier: GPL-3.0-or-later
// The size of the main screen's reading text: the text area's and the entry list's, made larger or smaller together
// and kept in the diary, sealed under the diary key, from one login to the next.
#pragma once

#include "DiaryDatabase.h"
#include "Vault.h"

#include <QObject>
#include <functional>

class QWidget;

class TextSize final : public QObject {
    Q_OBJECT
public:
    // The size both were described with.
    static constexpr double kUsualPoints = 8.25;
    static constexpr int kSmallestPoints = 8;
    static constexpr int kLargestPoints = 36;
    // The name the size is kept under among the diary's settings.
    static inline const QString kSettingName = QStringLiteral("YAZI_BOYUTU");

    // The steps go by whole points: from the usual 8.25 one step larger is 9 and one smaller is 8.
    static double largerThan(double points);
    static double smallerThan(double points);
    // The size kept as `text`; the usual size for a text that is no size between the bounds.
    static double fromKept(const QString& text);

    // Sizes the fonts of `area` and `list`; Ctrl and the mouse wheel over either of them makes the text larger or
    // smaller. `key` gives the session's diary key when the size is read or kept.
    TextSize(QWidget* area, QWidget* list, DiaryDatabase database, std::function<DiaryKeyPtr()> key,
             QObject* parent = nullptr);

    double points() const { return points_; }
    void larger();
    void smaller();
    void usual();
    // Takes the size kept in the diary (after a login); a kept size that does not open takes the usual one and says
    // so in notice().
    void readKept();

signals:
    // Why the size could not be read or kept.
    void notice(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows `points` and keeps it in the diary.
    void change(double points);
    void show(double points);

    QWidget* area_;
    QWidget* list_;
    DiaryDatabase database_;
    std::function<DiaryKeyPtr()> key_;
    double points_ = kUsualPoints;
    // The wheel's turn not yet made into a step (a touchpad turns it in small parts).
    int wheelTurn_ = 0;
};
