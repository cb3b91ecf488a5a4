// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zevrat.h"

#include "ClassicFont.h"
#include "Controls.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <utility>

namespace {
const QColor kLightGrey(192, 192, 192);
// The system's inactive-border colour of the standard Windows scheme.
const QColor kInactiveBorder(212, 208, 200);
} // namespace

using namespace Controls;

Zevrat::Zevrat(Services& services)
    : Screen(services) {
    setObjectName(QStringLiteral("Zevrat"));
    becomeFixedToolWindow();
    setWindowTitle(QStringLiteral("Yelkovan_Tim"));
    setFixedSize(fromTwips(0, 0, 6780, 5760).size());
    fillBackground(this, Qt::black);

    Label1 = addLabel("Label1",
                      QStringLiteral("Bu program bir gün bize sorulan bir soruya cevap olarak hazırlandı. "
                                     "Soruyu kimin sorduğu ise aramızda kalsın..."),
                      kLightGrey, fromTwips(120, 120, 4215, 1215));
    Label2 = addLabel("Label2",
                      // Short lines keep the text left of the movie, which is drawn over the label's right half.
                      QStringLiteral("Programı beğendiyseniz,\ndaha iyisini isterseniz\nbize yazın:\n"
                                     "bilgi@korvanis.example\nwww.korvanis.example"),
                      kLightGrey, fromTwips(120, 1560, 4095, 1215));
    Label3 = addLabel("Label3",
                      QStringLiteral("Masaüstü uygulamaları, veri tabanı sistemleri ve veri güvenliği üzerine "
                                     "çalışıyoruz. Küçük işletmelere yazılım desteği veriyor, kendi araçlarımızı "
                                     "geliştiriyoruz."),
                      kLightGrey, fromTwips(120, 2760, 6375, 855));
    Label4 = addLabel("Label4",
                      QStringLiteral("Programcı dostlarımıza: Öğrendiklerinizi saklamayın, paylaşın. Bir soruya "
                                     "verilen her cevap, bir başkasının yolunu kısaltır."),
                      kLightGrey, fromTwips(120, 3720, 6495, 855));
    Label5 = addLabel("Label5", QStringLiteral("Bilgi (Gerçekten) Paylaştıkça Çoğalır..."), kLightGrey,
                      fromTwips(120, 4560, 3375, 375));
    Label6 = addLabel("Label6", QStringLiteral("Korvanis Yazılım Destek ve Geliştirme Ekibi"), kInactiveBorder,
                      fromTwips(120, 5280, 3735, 255));

    // The movie stands above the labels it overlaps; its right edge runs past the window and is cut there.
    F1 = place<QSvgWidget>(this, "F1", fromTwips(2280, 840, 4545, 1815));

    centreOnScreen(this);
}

void Zevrat::Form_Load() {
    QFile movie(ProgramFolder(programFolder(), services_.shareFolder).creditsMovie());
    if (!movie.open(QIODevice::ReadOnly))
        return;
    // QSvgRenderer plays an animated movie by itself once it is loaded.
    F1->load(movie.readAll());
    F1->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
}

void Zevrat::Form_Click() {
    unload();
}

void Zevrat::Label1_Click() {
    unload();
}

void Zevrat::Label2_Click() {
    unload();
}

void Zevrat::Label3_Click() {
    unload();
}

void Zevrat::Label4_Click() {
    unload();
}

void Zevrat::Label5_Click() {
    unload();
}

void Zevrat::Label6_Click() {
    unload();
}

void Zevrat::mousePressEvent(QMouseEvent* event) {
    // Presses on the labels and the movie arrive here too, since they pass their mouse events on to the window.
    if (event->button() == Qt::LeftButton)
        pressedHandler_ = clickHandlerAt(event->position().toPoint());
}

void Zevrat::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QString handler = std::exchange(pressedHandler_, QString());
    if (!handler.isEmpty() && handler == clickHandlerAt(event->position().toPoint()))
        QMetaObject::invokeMethod(this, qPrintable(handler));
}

QString Zevrat::clickHandlerAt(const QPoint& position) const {
    const QWidget* control = childAt(position);
    if (!control)
        return QStringLiteral("Form_Click");
    if (qobject_cast<const QLabel*>(control))
        return control->objectName() + QStringLiteral("_Click");
    return {}; // The movie has no click handler.
}

QLabel* Zevrat::addLabel(const char* name, const QString& text, const QColor& colour, const QRect& place) {
    QLabel* added = label(this, name, text, place, colour);
    added->setWordWrap(true);
    added->setFont(ClassicFont::make(QStringLiteral("Times New Roman"), 9, true));
    return added;
}
