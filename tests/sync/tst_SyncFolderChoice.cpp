// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a sync folder looks into it off the window's thread: a folder that is slow to answer is waited for with a
// word on screen, and one that does not answer (a share whose server has gone) is given up after a bounded wait.
#include "DiarySync.h"
#include "Esitleme.h"
#include "HangingDisk.h"
#include "ProgramFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kPassword = ProgramFixture::kPassword;

struct Desk {
    Desk()
        : folder(QDir(disk.path()).filePath(QStringLiteral("esitleme"))) {
        QDir().mkpath(folder);
    }
    ~Desk() { HangingDisk::answer(); }

    // Opens the sync screen and chooses the folder while the disk hangs; how often the window's thread ran a timer
    // meanwhile.
    int chooseWhileTheDiskHangs() {
        program.runCommand(QStringLiteral("EsitlemeAction"));
        screen = qobject_cast<Esitleme*>(ProgramFixture::screen(QStringLiteral("Esitleme")));
        int ticks = 0;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
        ticking.start(50);
        HangingDisk::hang(disk.path());
        program.fakes.files.answerNext(folder);
        screen->CmdKlasor->click();
        return ticks;
    }

    QTemporaryDir disk;
    const QString folder;
    ProgramFixture program;
    Esitleme* screen = nullptr;
};

QString visibleProgressLabel() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(window); progress && progress->isVisible())
            return progress->labelText();
    return {};
}
} // namespace

class TestSyncFolderChoice final : public QObject {
    Q_OBJECT
private slots:
    void folderThatDoesNotAnswer_isGivenUp_andTheWindowGoesOnMeanwhile() {
        Desk desk;
        QVERIFY(desk.program.logIn(kPassword));
        QElapsedTimer took;
        took.start();
        const int ticks = desk.chooseWhileTheDiskHangs();
        QVERIFY2(took.elapsed() < DiarySync::kLookLimitMs + 3000, "the choice waited for the folder");
        QVERIFY(ticks > 0);
        QCOMPARE(desk.screen->LblDurum->text(),
                 QStringLiteral("Klasör yanıt vermedi: klasör seçilmedi, hiçbir şey değişmedi."));
        QCOMPARE(desk.program.program.sync().settings().folder, QString());
        const QStringList told = desk.program.fakes.messages.texts();
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(QStringLiteral("saniyede yanıt vermedi")));
        QVERIFY(told.first().contains(QDir::toNativeSeparators(desk.folder)));
        // The look that was given up holds nothing of the session: the lock does not wait for it.
        desk.program.lock();
        QVERIFY(desk.program.isLocked());
    }

    void folderSlowToAnswer_isWaitedForWithAWordOnScreen_andTaken() {
        Desk desk;
        QVERIFY(desk.program.logIn(kPassword));
        QString shownMeanwhile;
        QTimer::singleShot(1500, [&] {
            shownMeanwhile = visibleProgressLabel();
            HangingDisk::answer();
        });
        desk.chooseWhileTheDiskHangs();
        QCOMPARE(shownMeanwhile, QStringLiteral("Eşitleme klasörüne bakılıyor..."));
        QCOMPARE(desk.program.program.sync().settings().folder, desk.folder);
        QVERIFY(desk.program.fakes.messages.texts().isEmpty());
    }
};

QTEST_MAIN(TestSyncFolderChoice)
#include "tst_SyncFolderChoice.moc"
