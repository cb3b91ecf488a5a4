// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hakkinda.h"

#include "Accessibility.h"
#include "ClassicFont.h"
#include "Placement.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSvgWidget>

namespace {
// The system's active-border colour of the standard Windows scheme, a light grey.
const QColor kActiveBorder(212, 208, 200);
} // namespace

Hakkinda::Hakkinda(Services& services)
    : Screen(services) {
    setObjectName(QStringLiteral("Hakkinda"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Korvanis - Türvük - V.1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    setFixedSize(fromTwips(0, 0, 5325, 3840).size());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Image1 = new QSvgWidget(QStringLiteral(":/assets/about_title.svg"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(fromTwips(120, 120, 5100, 855));

    Label1 = addLabel(QStringLiteral("Label1"),
                      QStringLiteral("Korvanis Türvük, Türvük tutabilmeniz yanında data şifreleme algoritmasıyla "
                                     "bilgilerinizin kesinlikle gizlenmesini sağlamaktadır"),
                      fromTwips(360, 960, 4815, 495));
    Label2 =
        addLabel(QStringLiteral("Label2"),
                 QStringLiteral("Bu program, ekibimize yöneltilen bir soruya cevap olarak Korvanis Yazılım Destek ve "
                                "Geliştirme Ekibi tarafından hazırlanmıştır. Kullanımı için hiçbir ücret "
                                "istenmez."),
                 fromTwips(360, 1560, 4815, 735));
    Label3 = addLabel(QStringLiteral("Label3"),
                      QStringLiteral("Bu veya diğer yazılımlarımızla ilgili sorunlarınızı bizlerle paylaşın."),
                      fromTwips(360, 2400, 4815, 375));
    Label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("www.korvanis.example - iletisim@korvanis.example"),
                      fromTwips(240, 2880, 4815, 255));
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Command1 = new QPushButton(QStringLiteral("&T a m a m"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(fromTwips(360, 3360, 4695, 375));
    Command1->setAccessibleName(Accessibility::spokenCaption(Command1->text()));
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &Hakkinda::Command1_Click);

    move(screen()->availableGeometry().center() - rect().center());
}

void Hakkinda::Command1_Click() {
    unload();
}

QLabel* Hakkinda::addLabel(const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, kActiveBorder);
    label->setPalette(colours);
    return label;
}
