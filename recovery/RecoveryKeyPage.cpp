// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryKeyPage.h"

#include "Failure.h"
#include "FailureNumbers.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {
// Points, so that the page looks the same on every printer's resolution.
constexpr double kTitlePoints = 16;
constexpr double kKeyPoints = 22;
constexpr double kTextPoints = 11;

QFont fontOf(double points, bool fixed = false) {
    QFont font;
    if (fixed) {
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    font.setPointSizeF(points);
    return font;
}

// Draws `text` wrapped within `width` from `top` and returns the height it took.
int drawBlock(QPainter& painter, int top, int width, const QFont& font, const QString& text) {
    painter.setFont(font);
    const QRect area(0, top, width, painter.device()->height() - top);
    QRect used;
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
    return used.height();
}
} // namespace

namespace RecoveryKeyPage {
QString purpose() {
    return QStringLiteral(
        "Bu kurtarma anahtarı, şifrenizi unutursanız günlüğünüzü açıp yeni bir şifre belirlemenin tek "
        "yoludur. Onu bilgisayardan ayrı saklayın: kâğıda yazdırıp güvenli bir yere koyun, bu "
        "bilgisayarda bir dosyada tutmayın. Anahtarı ele geçiren, şifreniz olmadan günlüğünüzü "
        "açabilir.");
}

void paint(QPagedPaintDevice& device, const QString& keyText, const QDateTime& moment) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        throw Failure(FailureNumber::kPrintFailure, QStringLiteral("Kurtarma anahtarının sayfası yazdırılamadı."));
    const int width = painter.device()->width();
    const int gap = painter.device()->logicalDpiY() / 4;
    int top = 0;
    top += drawBlock(painter, top, width, fontOf(kTitlePoints), QStringLiteral("Korvanis Türvük: Kurtarma Anahtarı")) +
           gap;
    top +=
        drawBlock(painter, top, width, fontOf(kTextPoints),
                  QStringLiteral("Oluşturulduğu an: %1").arg(moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))) +
        gap;
    top += drawBlock(painter, top, width, fontOf(kKeyPoints, true), keyText) + gap;
    drawBlock(painter, top, width, fontOf(kTextPoints), purpose());
    if (!painter.end())
        throw Failure(FailureNumber::kPrintFailure, QStringLiteral("Kurtarma anahtarının sayfası yazdırılamadı."));
}

QByteArray pdf(const QString& keyText, const QDateTime& moment) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Türvük kurtarma anahtarı"));
        writer.setCreator(QStringLiteral("Korvanis Türvük"));
        paint(writer, keyText, moment);
    }
    return bytes;
}
} // namespace RecoveryKeyPage
