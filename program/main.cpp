// SPDX-License-Identifier: GPL-3.0-or-later
// Korvanis Türvük: a private, password-protected diary.
#include "ClassicFont.h"
#include "DiaryProgram.h"
#include "Failure.h"
#include "FailureReport.h"
#include "QtServices.h"
#include "QtTranslation.h"

#include <QApplication>
#include <QIcon>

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
} // namespace

int main(int argc, char** argv) {
    DiaryApplication application(argc, argv);
    application.setApplicationName(kApplicationTitle);
    application.setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));
    // Every control without a font of its own uses the screens' classic dialog font.
    QApplication::setFont(ClassicFont::make(QStringLiteral("MS Sans Serif"), 8.25));
    QtTranslation::install(application, QApplication::applicationDirPath());

    QtServices services(QApplication::applicationDirPath());
    application.setServices(&services.services());
    DiaryProgram program(services.services());
    program.start();
    return application.exec();
}
