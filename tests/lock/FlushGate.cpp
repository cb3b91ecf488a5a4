// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlushGate.h"

#include <QFileInfo>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {
std::mutex guard;
std::condition_variable opened;
std::string gatedFolder;
bool isShut = false;
int waitingNow = 0;
int waitedSinceShut = 0;

using Flush = int (*)(int);

Flush next(const char* name) {
    return reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, name));
}

std::string pathOf(int descriptor) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

void waitAtGate(int descriptor) {
    std::unique_lock lock(guard);
    if (!isShut)
        return;
    const std::string path = pathOf(descriptor);
    if (path != gatedFolder && path.rfind(gatedFolder + '/', 0) != 0)
        return;
    ++waitingNow;
    ++waitedSinceShut;
    opened.wait_for(lock, std::chrono::milliseconds(FlushGate::kLongestMs), [] { return !isShut; });
    --waitingNow;
}
} // namespace

extern "C" int fsync(int descriptor) {
    static const Flush real = next("fsync");
    waitAtGate(descriptor);
    return real(descriptor);
}

extern "C" int fdatasync(int descriptor) {
    static const Flush real = next("fdatasync");
    waitAtGate(descriptor);
    return real(descriptor);
}

namespace FlushGate {
void shut(const QString& folder) {
    const std::lock_guard lock(guard);
    gatedFolder = QFileInfo(folder).canonicalFilePath().toStdString();
    isShut = true;
    waitedSinceShut = 0;
}

void open() {
    {
        const std::lock_guard lock(guard);
        isShut = false;
    }
    opened.notify_all();
}

int waiting() {
    const std::lock_guard lock(guard);
    return waitingNow;
}

int waited() {
    const std::lock_guard lock(guard);
    return waitedSinceShut;
}
} // namespace FlushGate
