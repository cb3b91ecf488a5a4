// SPDX-License-Identifier: GPL-3.0-or-later
// Korvanis Türvük: a private, password-protected diary.
#include "ClassicFont.h"
#include "DiaryProgram.h"
#include "Failure.h"
#include "FailureReport.h"
#include "ProgramFolder.h"
#include "QtServices.h"
#include "SingleInstance.h"
#include "QtTranslation.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QFile>
#include <QMessageBox>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
// Catches a failure that escaped every handler: report it and end, never run on half-done.
class DiaryApplication final : public QApplication {
public:
    DiaryApplication(int& argc, char** argv)
        : QApplication(argc, argv) {}
    void setServices(Services* services) { services_ = services; }

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const Failure& failure) {
            reportUncaughtFailure(*services_, nullptr, failure);
            return true;
        }
    }

private:
    Services* services_ = nullptr;
};
// Keeps the diary key and the texts in memory out of core files and away from other processes of the same user
// (ptrace and /proc/<pid>/mem need a dumpable process).
void forbidMemoryDumps() {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void keepToItsOwner(const QString& file) {
    const QByteArray path = QFile::encodeName(file);
    struct stat status {};
    if (::stat(path.constData(), &status) == 0 && (status.st_mode & 077) != 0)
        ::chmod(path.constData(), status.st_mode & 0700);
}

// A diary or a backup laid by an older version may be readable by others; both are the owner's alone, the backup
// now rather than at the next backup.
void keepDiaryToItsOwner(const ProgramFolder& folder) {
    keepToItsOwner(folder.diaryFile());
    keepToItsOwner(folder.backupFile());
}

// Shows the diary's windows above the others, for a second start of the program.
void bringWindowsToFront() {
    QWidget* last = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        last = window;
    }
    if (QWidget* active = QApplication::activeWindow() ? QApplication::activeWindow() : last)
        active->activateWindow();
}
} // namespace

int main(int argc, char** argv) {
    forbidMemoryDumps();
    DiaryApplication application(argc, argv);
    application.setApplicationName(kApplicationTitle);
    // The menu entry's name, by which a Wayland desktop finds the program's icon.
    application.setDesktopFileName(QStringLiteral("turvuk"));
    application.setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    // Every control without a font of its own uses the screens' classic dialog font.
    QApplication::setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25));
    const ProgramFolderChoice choice =
        ProgramFolder::choose(QApplication::applicationDirPath(), DiaryUser::ofThisProcess());
    // Qt's texts are Turkish before any box, the refusal's too. A portable folder may carry its own translation.
    QtTranslation::install(application,
                           choice.folder ? choice.folder->shareFolder() : QApplication::applicationDirPath());
    if (!choice.folder) {
        QMessageBox::critical(nullptr, kApplicationTitle, choice.refusal);
        return 1;
    }
    const ProgramFolder& folder = *choice.folder;

    // A second copy brings the running one to the front and ends without touching the diary.
    SingleInstance instance(folder.path());
    if (!instance.isFirst()) {
        if (!instance.askRunningCopyToFront())
            QMessageBox::information(nullptr, kApplicationTitle,
                                     QStringLiteral("Türvük bu klasörde zaten açık. Açık olan pencereyi kullanın."));
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::frontRequested, &bringWindowsToFront);
    keepDiaryToItsOwner(folder);

    QtServices services(folder);
    application.setServices(&services.services());
    DiaryProgram program(services.services());
    program.start();
    return application.exec();
}
