// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts come in Turkish once the program has loaded Qt's translation; its message boxes keep their texts.
#include "ProgramFolder.h"
#include "QtServices.h"
#include "QtTranslation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {
const QString kSystemTranslation = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_tr.qm");

QStringList contextMenuTexts() {
    QPlainTextEdit area;
    const std::unique_ptr<QMenu> menu(area.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

QStringList buttonTexts(const QList<QAbstractButton*>& buttons) {
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        texts << button->text();
    texts.sort();
    return texts;
}

// The texts of the buttons of the message box that `show` opens, read while it is open and then closed.
QStringList messageBoxButtons(const std::function<void()>& show) {
    QStringList texts;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                texts = buttonTexts(box->buttons());
                box->buttons().constFirst()->click();
            }
        }
    });
    show();
    return texts;
}
} // namespace

class TestQtTranslation final : public QObject {
    Q_OBJECT
private slots:
    // Each test starts without a translation, as the program does.
    void cleanup() {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void withoutACopyInTheProgramFolder_theSystemsIsLoaded_andQtSpeaksTurkish() {
        QCOMPARE(contextMenuTexts().first(), QStringLiteral("&Undo\tCtrl+Z"));
        const QTemporaryDir folder;
        QCOMPARE(QtTranslation::install(*QCoreApplication::instance(), folder.path()), kSystemTranslation);

        QCOMPARE(contextMenuTexts(),
                 QStringList({"&Geri al\tCtrl+Z", "&Yinele\tCtrl+Y", "Ke&s\tCtrl+X", "&Kopyala\tCtrl+C",
                              "Ya&pıştır\tCtrl+V", "Sil", "Tümünü Seç\tCtrl+A"}));
        // The texts of Qt's dialogs, the Print dialog among them, come from the platform theme.
        const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        QCOMPARE(buttonTexts(buttons.buttons()), QStringList({"Kapat", "Tamam", "İptal"}));
    }

    void theProgramFoldersCopy_isPreferred() {
        const QTemporaryDir folder;
        const QString copy =
            QDir(ProgramFolder(folder.path()).translationsFolder()).filePath(QStringLiteral("qtbase_tr.qm"));
        QVERIFY(QDir(folder.path()).mkdir(ProgramFolder::kTranslationsFolderName));
        QVERIFY(QFile::copy(kSystemTranslation, copy));
        QCOMPARE(QtTranslation::install(*QCoreApplication::instance(), folder.path()), copy);
        QCOMPARE(contextMenuTexts().first(), QStringLiteral("&Geri al\tCtrl+Z"));
    }

    void messageBoxes_keepTheirOwnButtonTexts() {
        const QTemporaryDir folder;
        QVERIFY(!QtTranslation::install(*QCoreApplication::instance(), folder.path()).isEmpty());
        QtMessageBoxes boxes;
        QCOMPARE(messageBoxButtons([&] { boxes.show(nullptr, {QStringLiteral("Tamam mı?")}); }),
                 QStringList{QStringLiteral("Tamam")});
        QCOMPARE(messageBoxButtons([&] {
                     boxes.show(nullptr, {QStringLiteral("Emin misiniz?"), kApplicationTitle, MessageButtons::YesNo});
                 }),
                 QStringList({QStringLiteral("&Evet"), QStringLiteral("&Hayır")}));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_QtTranslation.moc"
