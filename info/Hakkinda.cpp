// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hakkinda.h"

#include "ClassicFont.h"
#include "Controls.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>

using namespace Controls;

namespace {
// The system's active-border colour of the standard Windows scheme, a light grey.
const QColor kActiveBorder(212, 208, 200);

// Where this start's diary is, and why there.
QString whereTheDiaryIs(const Services& services) {
    const ProgramFolder folder(services.programFolder, services.shareFolder);
    const QString why = folder.isPortable()
                            ? QStringLiteral("Taşınabilir klasör: günlük programın yanında durur.")
                            : QStringLiteral("Kurulu program: her kullanıcının günlüğü kendi klasöründedir.");
    return QStringLiteral("Bu açılışın günlüğü: %1\n%2").arg(QDir::toNativeSeparators(folder.diaryFile()), why);
}
} // namespace

Hakkinda::Hakkinda(Services& services)
    : Screen(services) {
    setObjectName(QStringLiteral("Hakkinda"));
    becomeFixedToolWindow();
    setWindowTitle(QStringLiteral("Korvanis - Türvük - V.1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    setFixedSize(fromTwips(0, 0, 5325, 3840).size());
    fillBackground(this, Qt::black);
    setToolTip(whereTheDiaryIs(services));

    Image1 = place<QSvgWidget>(this, "Image1", fromTwips(120, 120, 5100, 855));
    Image1->load(QStringLiteral(":/assets/about_title.svg"));

    Label1 = addLabel("Label1",
                      QStringLiteral("Korvanis Türvük, Türvük tutabilmeniz yanında data şifreleme algoritmasıyla "
                                     "bilgilerinizin kesinlikle gizlenmesini sağlamaktadır"),
                      fromTwips(360, 960, 4815, 495));
    Label2 = addLabel("Label2",
                      QStringLiteral("Bu program, ekibimize yöneltilen bir soruya cevap olarak Korvanis Yazılım Destek "
                                     "ve Geliştirme Ekibi tarafından hazırlanmıştır. Kullanımı için hiçbir ücret "
                                     "istenmez."),
                      fromTwips(360, 1560, 4815, 735));
    Label3 =
        addLabel("Label3", QStringLiteral("Bu veya diğer yazılımlarımızla ilgili sorunlarınızı bizlerle paylaşın."),
                 fromTwips(360, 2400, 4815, 375));
    Label4 = addLabel("Label4", QStringLiteral("www.korvanis.example - iletisim@korvanis.example"),
                      fromTwips(240, 2880, 4815, 255));
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Command1 = button(this, "Command1", QStringLiteral("&T a m a m"), fromTwips(360, 3360, 4695, 375));
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &Hakkinda::Command1_Click);

    centreOnScreen(this);
}

void Hakkinda::Command1_Click() {
    unload();
}

QLabel* Hakkinda::addLabel(const char* name, const QString& text, const QRect& place) {
    QLabel* added = label(this, name, text, place, kActiveBorder);
    added->setWordWrap(true);
    added->setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25));
    return added;
}
