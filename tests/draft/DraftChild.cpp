// SPDX-License-Identifier: GPL-3.0-or-later
// A child process for the test of a killed program: it opens the main screen on a diary, types a text into the
// text area as a user does and waits, with the screen's own pause, until the draft is written; then it says so and
// waits to be killed.
//   draft_child FOLDER KEY TEXT
// KEY is the diary key in hex; TEXT is UTF-8. Lines on stdout: "typed", then "kept" once the draft is written.
#include "AnaEkran.h"
#include "CommandTable.h"
#include "DraftKeeper.h"
#include "TestServices.h"
#include "Typing.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>

namespace {
constexpr int kUsage = 2;

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    // Never outlive a test that died itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QApplication application(argc, argv);
    if (argc != 4)
        return kUsage;
    const QByteArray keyBytes = QByteArray::fromHex(argv[2]);
    if (keyBytes.size() != DiaryKey::kSize)
        return kUsage;
    auto key = std::make_shared<DiaryKey>();
    std::memcpy(key->data(), keyBytes.constData(), DiaryKey::kSize);

    TestServices services(QString::fromLocal8Bit(argv[1]));
    RecordingNavigator navigator;
    navigator.session.begin(key);
    const CommandTable commands;
    AnaEkran screen(services.services(), navigator, navigator.session, commands);
    screen.Form_Load();
    screen.show();
    auto* draft = screen.findChild<DraftKeeper*>();
    QObject::connect(draft, &DraftKeeper::kept, [] { say("kept"); });
    QTimer::singleShot(0, &screen, [&] {
        Typing::enter(screen.findChild<QWidget*>(QStringLiteral("YaziAlani")), QString::fromUtf8(argv[3]));
        say("typed");
    });
    return application.exec();
}
