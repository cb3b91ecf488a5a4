// SPDX-License-Identifier: GPL-3.0-or-later
// password_change_child FOLDER OLD NEW: changes the diary's password from OLD to NEW as the password change screen
// does, saying "sealing" just before the entries are sealed anew and "done" once the change returned.
#include "DiaryDatabase.h"
#include "Failure.h"

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

int main(int argc, char** argv) {
    // Never outlive a test that died itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 4)
        return 2;
    try {
        const DiaryDatabase database = DiaryDatabase::inFolder(QString::fromLocal8Bit(argv[1]));
        const DiaryKeyPtr oldKey =
            Vault::openPasswordRecord(database.firstPasswordRecord(), QString::fromLocal8Bit(argv[2]));
        if (!oldKey)
            return 3;
        std::printf("sealing\n");
        std::fflush(stdout);
        database.changePassword(*oldKey, QString::fromLocal8Bit(argv[3]));
        std::printf("done\n");
        std::fflush(stdout);
    } catch (const Failure& failure) {
        std::printf("failed %d %s\n", failure.number(), failure.description().toUtf8().constData());
        return 3;
    }
    return 0;
}
