// SPDX-License-Identifier: GPL-3.0-or-later
// A child process for the test of a killed export: it exports a diary to a text file and stops half-way, after the
// first part of the file is written, to wait there until it is killed.
//   export_child FOLDER KEY TARGET
// KEY is the diary key in hex. Prints "writing" when it has stopped half-way.
#include "DiaryExport.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
constexpr int kUsage = 2;
constexpr int kNotStopped = 3;
} // namespace

int main(int argc, char** argv) {
    // Never outlive a test that died itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return kUsage;
    const QByteArray keyBytes = QByteArray::fromHex(argv[2]);
    if (keyBytes.size() != DiaryKey::kSize)
        return kUsage;
    DiaryKey key;
    std::memcpy(key.data(), keyBytes.constData(), DiaryKey::kSize);

    const ExportRequest request{ExportRequest::Kind::Text, QString::fromLocal8Bit(argv[3]), std::nullopt, {}};
    DiaryExport::run(DiaryDatabase::inFolder(QString::fromLocal8Bit(argv[1])), key, request, [](qint64, qint64) {
        std::printf("writing\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
        return true;
    });
    return kNotStopped;
}
