// SPDX-License-Identifier: GPL-3.0-or-later
// The screens as a screen reader reads them through Qt's accessibility interfaces: every control that takes the
// focus has a name a person would say, and the tree holds exactly the controls the screen shows.
#include "ScreensByName.h"

#include <QAccessible>
#include <QtTest>

namespace {
using Names = QMap<QString, QString>;

QString spokenName(QObject* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The names of the objects in the accessibility tree below `node`, at any depth.
void collect(QAccessibleInterface* node, QStringList& names) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child)
            continue;
        if (child->object())
            names << child->object()->objectName();
        collect(child, names);
    }
}
} // namespace

class TestAccessibility final : public QObject {
    Q_OBJECT
private slots:
    void everyFocusableControl_isNamedAsAPersonWouldSayIt_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Names>("names");
        QTest::newRow("AnaEkran") << "AnaEkran"
                                  << Names{{"TxtTarih", "Tarih"},
                                           {"TxtSaat", "Saat"},
                                           {"YaziAlani", "Yazı Alanı"},
                                           {"List1", "Kayıt Tarihi - No"},
                                           {"Command1", "Kaydet"},
                                           {"Command2", "Temizle"},
                                           {"Command3", "Yönetici Şifremi Değiştir"},
                                           {"Command4", "Yeni"},
                                           {"Command5", "Sil"},
                                           {"Command6", "Hakkında"},
                                           {"Command8", "Yazdır"},
                                           {"Command9", "Yedekle"},
                                           {"Command7", "Çıkış"}};
        QTest::newRow("GirisEkrani") << "GirisEkrani"
                                     << Names{{"Text1", "Şifre"},
                                              {"Command1", "Giriş"},
                                              {"Command2", "Vazgeç"},
                                              {"Image1", "Giriş"},
                                              {"Image2", "Vazgeç"}};
        QTest::newRow("Sifreilk") << "Sifreilk"
                                  << Names{{"Text1", "Şifreniz"},
                                           {"Text2", "Şifreniz Tekrar"},
                                           {"Command1", "Tamam"},
                                           {"Command2", "Vazgeç"}};
        QTest::newRow("YonSifre") << "YonSifre"
                                  << Names{{"Text1", "Şu Anki Şifreniz"},
                                           {"Text2", "Yeni Şifreniz"},
                                           {"Text3", "Yeni Şifreniz Tekrar"},
                                           {"Command1", "Değiştir"},
                                           {"Command2", "Vazgeç"}};
        QTest::newRow("Yedekle") << "Yedekle"
                                 << Names{
                                        {"Command1", "Yedekle"}, {"Command2", "YEDEKTEN ÇAĞIR"}, {"Command3", "Çıkış"}};
        QTest::newRow("Hakkinda") << "Hakkinda" << Names{{"Command1", "Tamam"}};
        QTest::newRow("Zevrat") << "Zevrat" << Names{};
        QTest::newRow("Form1") << "Form1" << Names{};
        QTest::newRow("DisaAktar") << "DisaAktar"
                                   << Names{{"OptTumu", "Bütün günlük"},
                                            {"OptAralik", "Tarih aralığı"},
                                            {"TxtBaslangic", "Başlangıç"},
                                            {"TxtBitis", "Bitiş"},
                                            {"OptMetin", "Metin dosyası (.txt), geri alınabilir"},
                                            {"OptPdf", "PDF dosyası (.pdf), yazdırılmış gibi"},
                                            {"Command1", "Dışa aktar..."},
                                            {"Command2", "Kapat"}};
        QTest::newRow("IceAktar") << "IceAktar"
                                  << Names{{"Command1", "Dosya seç..."},
                                           {"Command4", "Klasör seç..."},
                                           {"Command2", "İçe aktar"},
                                           {"Command3", "Kapat"}};
    }

    // Named controls that take no focus (the login's pictures) are in the table too; every control that takes
    // the focus must be.
    void everyFocusableControl_isNamedAsAPersonWouldSayIt() {
        QFETCH(QString, screen);
        QFETCH(Names, names);
        ScreenFixture fixture;
        QVERIFY(openScreen(fixture, screen));
        Screen& shown = fixture.screen();

        // The editor inside a composite control (a date field's text) hands its focus to that control, which is
        // the one named.
        QStringList focusable;
        for (QWidget* control : shown.findChildren<QWidget*>())
            if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(&shown) &&
                control->focusProxy() != control->parentWidget())
                focusable << control->objectName();
        for (const QString& control : focusable)
            QVERIFY2(names.contains(control), qPrintable(control + QStringLiteral(" takes the focus but has no name")));
        for (auto named = names.cbegin(); named != names.cend(); ++named)
            QCOMPARE(spokenName(fixture.control(qPrintable(named.key()))), named.value());
    }

    void accessibilityTree_holdsTheShownControls_butNotTheHiddenNumberList() {
        ScreenFixture fixture;
        QVERIFY(fixture.open<AnaEkran>());
        QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(&fixture.screen());
        QVERIFY(screen);
        QStringList inTree;
        collect(screen, inTree);
        QVERIFY2(!inTree.contains(QStringLiteral("List2")), qPrintable(inTree.join(u' ')));
        for (const char* control :
             {"TxtTarih", "TxtSaat", "YaziAlani", "List1", "Command1", "Command7", "Command9", "LblDurum", "Image2"})
            QVERIFY2(inTree.contains(QLatin1String(control)), control);
        QCOMPARE(screen->indexOfChild(QAccessible::queryAccessibleInterface(fixture.control("List2"))), -1);
        QCOMPARE(screen->role(), QAccessible::Window);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
