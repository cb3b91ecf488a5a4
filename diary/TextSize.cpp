// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextSize.h"

#include "DiarySettings.h"
#include "Failure.h"

#include <QAbstractScrollArea>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

namespace {
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

void setPoints(QWidget* widget, double points) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    widget->setFont(font);
}

QWidget* wheelTarget(QWidget* widget) {
    auto* scrolled = qobject_cast<QAbstractScrollArea*>(widget);
    return scrolled ? scrolled->viewport() : widget;
}
} // namespace

double TextSize::largerThan(double points) {
    return std::min<double>(kLargestPoints, std::floor(points) + 1);
}

double TextSize::smallerThan(double points) {
    return std::max<double>(kSmallestPoints, std::ceil(points) - 1);
}

double TextSize::fromKept(const QString& text) {
    bool isNumber = false;
    const double points = text.toDouble(&isNumber);
    return isNumber && points >= kSmallestPoints && points <= kLargestPoints ? points : kUsualPoints;
}

TextSize::TextSize(QWidget* area, QWidget* list, DiaryDatabase database, std::function<DiaryKeyPtr()> key,
                   QObject* parent)
    : QObject(parent)
    , area_(area)
    , list_(list)
    , database_(std::move(database))
    , key_(std::move(key)) {
    setObjectName(QStringLiteral("YaziBoyutu"));
    wheelTarget(area_)->installEventFilter(this);
    wheelTarget(list_)->installEventFilter(this);
    // Beside the command's Ctrl++, for keyboards where + needs Shift.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), area_->window(), this, [this] { larger(); });
}

void TextSize::larger() {
    change(largerThan(points_));
}

void TextSize::smaller() {
    change(smallerThan(points_));
}

void TextSize::usual() {
    change(kUsualPoints);
}

void TextSize::readKept() {
    const DiaryKeyPtr key = key_();
    if (!key)
        return;
    try {
        const std::optional<QString> kept = DiarySettings::read(database_, *key, kSettingName);
        show(kept ? fromKept(*kept) : kUsualPoints);
    } catch (const Failure& failure) {
        show(kUsualPoints);
        emit notice(QStringLiteral("Yazı boyutu ayarı açılamadı, olağan boyut kullanılıyor: ") + failure.description());
    }
}

void TextSize::change(double points) {
    if (points == points_)
        return;
    show(points);
    const DiaryKeyPtr key = key_();
    if (!key)
        return;
    try {
        DiarySettings::write(database_, *key, kSettingName, QString::number(points));
    } catch (const Failure& failure) {
        emit notice(QStringLiteral("Yazı boyutu kaydedilemedi, yalnızca bu oturumda geçerli: ") +
                    failure.description());
    }
}

void TextSize::show(double points) {
    points_ = points;
    setPoints(area_, points);
    setPoints(list_, points);
}

bool TextSize::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (!wheel->modifiers().testFlag(Qt::ControlModifier))
        return QObject::eventFilter(watched, event);
    wheelTurn_ += wheel->angleDelta().y();
    for (; wheelTurn_ >= kWheelNotch; wheelTurn_ -= kWheelNotch)
        larger();
    for (; wheelTurn_ <= -kWheelNotch; wheelTurn_ += kWheelNotch)
        smaller();
    return true;
}
