// SPDX-License-Identifier: GPL-3.0-or-later
#include "HangingDisk.h"

#include <QFileInfo>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {
std::mutex guard;
std::condition_variable answered;
std::string hangingFolder;
bool isHanging = false;
bool listingsHang = false;
int waitingNow = 0;

using Flush = int (*)(int);
using OpenFolder = DIR* (*)(const char*);

template <class Call> Call next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

std::string pathOf(int descriptor) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

void waitWhileHanging(const std::string& path, bool listing = false) {
    std::unique_lock lock(guard);
    if (!isHanging || (listing && !listingsHang) || (path != hangingFolder && path.rfind(hangingFolder + '/', 0) != 0))
        return;
    ++waitingNow;
    answered.wait_for(lock, std::chrono::milliseconds(HangingDisk::kLongestMs), [] { return !isHanging; });
    --waitingNow;
}
} // namespace

extern "C" int fsync(int descriptor) {
    static const Flush real = next<Flush>("fsync");
    waitWhileHanging(pathOf(descriptor));
    return real(descriptor);
}

extern "C" int fdatasync(int descriptor) {
    static const Flush real = next<Flush>("fdatasync");
    waitWhileHanging(pathOf(descriptor));
    return real(descriptor);
}

extern "C" DIR* opendir(const char* path) {
    static const OpenFolder real = next<OpenFolder>("opendir");
    char resolved[PATH_MAX];
    if (::realpath(path, resolved))
        waitWhileHanging(resolved, true);
    return real(path);
}

// The sync folder's reader opens a folder itself and lists it through its descriptor.
extern "C" DIR* fdopendir(int descriptor) {
    static const auto real = next<DIR* (*)(int)>("fdopendir");
    waitWhileHanging(pathOf(descriptor), true);
    return real(descriptor);
}

namespace HangingDisk {
void hang(const QString& folder, bool listingsToo) {
    const std::lock_guard lock(guard);
    hangingFolder = QFileInfo(folder).canonicalFilePath().toStdString();
    isHanging = true;
    listingsHang = listingsToo;
}

void answer() {
    {
        const std::lock_guard lock(guard);
        isHanging = false;
    }
    answered.notify_all();
}

int waiting() {
    const std::lock_guard lock(guard);
    return waitingNow;
}
} // namespace HangingDisk
