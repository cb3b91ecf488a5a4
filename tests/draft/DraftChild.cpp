// SPDX-License-Identifier: GPL-3.0-or-later
// A child process for the test of a killed program: it opens the main screen on a diary, types a text into the
// text area as a user does and waits, with the screen's own pause, until the draft is written; then it says so and
// waits to be killed.
//   draft_child FOLDER KEY TEXT [edit]
// KEY is the diary key in hex; TEXT is UTF-8. With "edit" it first chooses the first entry of the list and edits it
// (Ctrl+D), then types TEXT in place of the entry's text. Lines on stdout: "typed", then "kept" once the draft is
// written.
#include "AnaEkran.h"
#include "CommandTable.h"
#include "DraftKeeper.h"
#include "EditingCommands.h"
#include "MainScreen.h"
#include "TestServices.h"
#include "Typing.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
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
    const bool editing = argc == 5 && std::strcmp(argv[4], "edit") == 0;
    if (argc != 4 && !editing)
        return kUsage;
    const QByteArray keyBytes = QByteArray::fromHex(argv[2]);
    if (keyBytes.size() != DiaryKey::kSize)
        return kUsage;
    auto key = std::make_shared<DiaryKey>();
    std::memcpy(key->data(), keyBytes.constData(), DiaryKey::kSize);

    TestServices services(QString::fromLocal8Bit(argv[1]));
    RecordingNavigator navigator;
    navigator.session.begin(key);
    CommandTable commands;
    addEditingCommand(commands);
    AnaEkran screen(services.services(), navigator, navigator.session, commands);
    screen.Form_Load();
    screen.show();
    auto* draft = screen.findChild<DraftKeeper*>();
    QObject::connect(draft, &DraftKeeper::kept, [] { say("kept"); });
    QTimer::singleShot(0, &screen, [&] {
        if (editing) {
            auto* list = screen.findChild<QListWidget*>(QStringLiteral("List1"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            QTest::keyClick(&screen, Qt::Key_D, Qt::ControlModifier);
        }
        Typing::enter(screen.findChild<QWidget*>(QStringLiteral("YaziAlani")), QString::fromUtf8(argv[3]));
        say("typed");
    });
    return application.exec();
}
