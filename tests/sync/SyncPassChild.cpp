// SPDX-License-Identifier: GPL-3.0-or-later
// Runs passes of one installation in a process of its own, so that a test can give it a deadline and a preloaded
// library, and prints what each pass did:
//   sync_pass_child DIARY FOLDER PLACE NAME KEY PASSES
// KEY is the diary key in hex. Per pass a line `pass sent=S received=R`, then a line `aside NAME` for each file set
// aside. Exit code 0 after the passes; 3 after a Failure, printed; 2 for bad arguments.
#include "Failure.h"
#include "SyncPass.h"

#include <QStringList>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {
constexpr int kUsage = 2;
constexpr int kFailed = 3;

DiaryKeyPtr keyFrom(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (bytes.size() != DiaryKey::kSize)
        return nullptr;
    auto key = std::make_shared<DiaryKey>();
    std::memcpy(key->data(), bytes.constData(), DiaryKey::kSize);
    return key;
}

// A reader that read without end would take the machine's memory before the test's deadline: it runs out here.
// The sanitizers reserve vast address ranges of their own, so they go without.
void limitMemory() {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{rlim_t(4) << 30, rlim_t(4) << 30};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 7)
        return kUsage;
    DiaryKeyPtr key = keyFrom(argv[5]);
    const int passes = std::atoi(argv[6]);
    if (!key || passes < 1)
        return kUsage;
    limitMemory();
    const auto setAside = std::make_shared<SyncSetAside>();
    try {
        for (int pass = 0; pass < passes; ++pass) {
            const std::atomic<bool> stop{false};
            const SyncOutcome outcome =
                SyncPass({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]),
                          QString::fromLocal8Bit(argv[4]), key, QDateTime::currentDateTimeUtc(), setAside},
                         stop)
                    .run();
            std::printf("pass sent=%lld received=%lld\n", qlonglong(outcome.sent), qlonglong(outcome.received));
            for (const QString& name : outcome.setAside)
                std::printf("aside %s\n", name.toUtf8().constData());
        }
    } catch (const Failure& failure) {
        std::printf("failure %s\n", failure.description().toUtf8().constData());
        return kFailed;
    }
    return 0;
}
