// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a child process (LD_PRELOAD), this library records every call that changes a file or a name inside
// one folder, with the bytes written and their offsets, and passes each call on to the C library unchanged. The
// crash-state explorer rebuilds from the record what a power cut could leave (FileOpLog.h describes the format).
//   TURVUK_CRASH_FOLDER        the folder whose files are recorded
//   TURVUK_CRASH_LOG           the record, a file outside that folder
//   TURVUK_CRASH_SKIP_FOLDER_FLUSH=1   leaves the folder's flushes out of the record, as if the code never made them
//   TURVUK_CRASH_SKIP_FILE_FLUSH_UNDER=PATH/   leaves out the flushes of the files whose relative path starts so
// Functions the C library calls inside itself (mkostemp's open, opendir) never reach an interposer, so the temporary
// file makers are recorded by name too. The explorer compares the record's end with the real folder, so a call that
// slips past this list shows up as a mismatch, never as a silently wrong record.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
template <typename Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Tracked {
    std::string path; // relative to the folder; "." for the folder itself
    bool append = false;
};

class Recorder final {
public:
    Recorder() {
        const char* folder = std::getenv("TURVUK_CRASH_FOLDER");
        const char* log = std::getenv("TURVUK_CRASH_LOG");
        char resolved[PATH_MAX];
        if (!folder || !log || !realpath(folder, resolved))
            return;
        folder_ = resolved;
        const char* skip = std::getenv("TURVUK_CRASH_SKIP_FOLDER_FLUSH");
        skipFolderFlush_ = skip && std::strcmp(skip, "1") == 0;
        if (const char* under = std::getenv("TURVUK_CRASH_SKIP_FILE_FLUSH_UNDER"))
            skipFileFlushUnder_ = under;
        using Open = int (*)(const char*, int, ...);
        logFd_ = real<Open>("open")(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }

    bool active() const { return logFd_ >= 0; }

    // The path of `path` (as given to a call taking `dirFd`) relative to the folder, or nothing when outside it.
    std::optional<std::string> inside(int dirFd, const char* path) const {
        if (!active() || !path)
            return std::nullopt;
        std::string full;
        if (path[0] == '/')
            full = path;
        else
            full = directoryOf(dirFd) + "/" + path;
        full = normalised(full);
        if (full == folder_)
            return std::string(".");
        if (full.size() > folder_.size() && full.compare(0, folder_.size(), folder_) == 0 &&
            full[folder_.size()] == '/')
            return full.substr(folder_.size() + 1);
        return std::nullopt;
    }

    void opened(int fd, int flags, const std::string& path) {
        std::lock_guard lock(mutex_);
        struct stat info {};
        const bool directory = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        fds_[fd] = {path, (flags & O_APPEND) != 0};
        std::string mode = std::string(flags & O_CREAT ? "c" : "") + (flags & O_TRUNC ? "t" : "");
        emit("open " + std::to_string(fd) + " " + (mode.empty() ? "-" : mode) + " " + (directory ? "1" : "0") + "\n" +
             path + "\n");
    }

    std::optional<Tracked> tracked(int fd) {
        std::lock_guard lock(mutex_);
        const auto found = fds_.find(fd);
        return found == fds_.end() ? std::nullopt : std::optional(found->second);
    }

    void closed(int fd) {
        std::lock_guard lock(mutex_);
        if (fds_.erase(fd))
            emit("close " + std::to_string(fd) + "\n");
    }

    void wrote(int fd, off_t offset, const void* data, ssize_t size) {
        if (size <= 0)
            return;
        std::lock_guard lock(mutex_);
        emit("write " + std::to_string(fd) + " " + std::to_string(offset) + " " + std::to_string(size) + "\n", data,
             size_t(size));
    }

    void flushed(int fd, const char* how) {
        std::lock_guard lock(mutex_);
        const auto found = fds_.find(fd);
        if (found == fds_.end())
            return;
        struct stat info {};
        const bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        if (folder ? skipFolderFlush_ : skips(found->second.path))
            return;
        emit(std::string(how) + " " + std::to_string(fd) + "\n");
    }

    void line(const std::string& text) {
        std::lock_guard lock(mutex_);
        emit(text);
    }

private:
    bool skips(const std::string& file) const {
        return !skipFileFlushUnder_.empty() && file.compare(0, skipFileFlushUnder_.size(), skipFileFlushUnder_) == 0;
    }

    static std::string normalised(const std::string& path) {
        std::string out;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            const std::string part = path.substr(start, end - start);
            if (part == "..") {
                const size_t slash = out.rfind('/');
                out.erase(slash == std::string::npos ? 0 : slash);
            } else if (!part.empty() && part != ".") {
                out += "/" + part;
            }
            start = end + 1;
        }
        return out.empty() ? "/" : out;
    }

    static std::string directoryOf(int dirFd) {
        char buffer[PATH_MAX];
        if (dirFd == AT_FDCWD)
            return getcwd(buffer, sizeof buffer) ? buffer : "";
        const std::string link = "/proc/self/fd/" + std::to_string(dirFd);
        const ssize_t size = readlink(link.c_str(), buffer, sizeof buffer - 1);
        return size > 0 ? std::string(buffer, size_t(size)) : "";
    }

    // One write per record, so a record is never split, whatever else writes to the log.
    void emit(const std::string& header, const void* data = nullptr, size_t size = 0) {
        std::string record = header;
        if (data)
            record.append(static_cast<const char*>(data), size);
        using Write = ssize_t (*)(int, const void*, size_t);
        static const Write write = real<Write>("write");
        const char* next = record.data();
        size_t left = record.size();
        while (left > 0) {
            const ssize_t done = write(logFd_, next, left);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                std::abort(); // a record with a hole would mislead the explorer
            next += done;
            left -= size_t(done);
        }
    }

    std::string folder_;
    int logFd_ = -1;
    bool skipFolderFlush_ = false;
    std::string skipFileFlushUnder_;
    std::map<int, Tracked> fds_;
    std::mutex mutex_;
};

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

// Keeps errno as the real call left it, whatever the recording does.
struct KeepErrno {
    int saved = errno;
    ~KeepErrno() { errno = saved; }
};

int recordOpen(int fd, int dirFd, const char* path, int flags) {
    if (fd < 0)
        return fd;
    const KeepErrno keep;
    if (const auto relative = recorder().inside(dirFd, path))
        recorder().opened(fd, flags, *relative);
    return fd;
}

mode_t modeArgument(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

ssize_t recordWrite(int fd, off_t offset, const void* data, ssize_t written) {
    if (written > 0) {
        const KeepErrno keep;
        recorder().wrote(fd, offset, data, written);
    }
    return written;
}

// The offset a write() on `fd` goes to: the end for a file opened to append, else the current position.
off_t positionOf(int fd, const Tracked& file) {
    if (file.append) {
        struct stat info {};
        return fstat(fd, &info) == 0 ? info.st_size : 0;
    }
    return lseek(fd, 0, SEEK_CUR);
}

void recordPathOperation(const char* what, int dirFd, const char* path) {
    const KeepErrno keep;
    if (const auto relative = recorder().inside(dirFd, path))
        recorder().line(std::string(what) + "\n" + *relative + "\n");
}

void recordTwoPaths(const char* what, int fromDir, const char* from, int toDir, const char* to) {
    const KeepErrno keep;
    const auto source = recorder().inside(fromDir, from);
    const auto target = recorder().inside(toDir, to);
    if (source && target)
        recorder().line(std::string(what) + "\n" + *source + "\n" + *target + "\n");
    else if (source && std::strcmp(what, "rename") == 0)
        recorder().line("unlink\n" + *source + "\n");
    else if (target)
        recorder().line(std::string("unsupported ") + what + " into the folder\n");
}

template <typename MakeTemp> int recordTemp(char* pattern, int flags, MakeTemp make) {
    const int fd = make();
    return recordOpen(fd, AT_FDCWD, pattern, flags | O_CREAT | O_EXCL);
}
} // namespace

extern "C" {
// Called by the recorded program after each operation it reports as done.
__attribute__((visibility("default"))) void crash_record_mark(const char* text) {
    if (recorder().active())
        recorder().line(std::string("mark ") + text + "\n");
}

#define DIARY_OPEN_WRAPPER(name)                                                                                       \
    int name(const char* path, int flags, ...) {                                                                       \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        const mode_t mode = modeArgument(flags, arguments);                                                            \
        va_end(arguments);                                                                                             \
        using Open = int (*)(const char*, int, ...);                                                                   \
        static const Open next = real<Open>(#name);                                                                    \
        return recordOpen(next(path, flags, mode), AT_FDCWD, path, flags);                                             \
    }
DIARY_OPEN_WRAPPER(open)
DIARY_OPEN_WRAPPER(open64)

#define DIARY_OPENAT_WRAPPER(name)                                                                                     \
    int name(int dirFd, const char* path, int flags, ...) {                                                            \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        const mode_t mode = modeArgument(flags, arguments);                                                            \
        va_end(arguments);                                                                                             \
        using OpenAt = int (*)(int, const char*, int, ...);                                                            \
        static const OpenAt next = real<OpenAt>(#name);                                                                \
        return recordOpen(next(dirFd, path, flags, mode), dirFd, path, flags);                                         \
    }
DIARY_OPENAT_WRAPPER(openat)
DIARY_OPENAT_WRAPPER(openat64)

// The checked variants that _FORTIFY_SOURCE builds call for open without O_CREAT.
#define DIARY_OPEN_CHECKED_WRAPPER(name)                                                                               \
    int name(const char* path, int flags) {                                                                            \
        using Open = int (*)(const char*, int);                                                                        \
        static const Open next = real<Open>(#name);                                                                    \
        return recordOpen(next(path, flags), AT_FDCWD, path, flags);                                                   \
    }
DIARY_OPEN_CHECKED_WRAPPER(__open_2)
DIARY_OPEN_CHECKED_WRAPPER(__open64_2)

#define DIARY_OPENAT_CHECKED_WRAPPER(name)                                                                             \
    int name(int dirFd, const char* path, int flags) {                                                                 \
        using OpenAt = int (*)(int, const char*, int);                                                                 \
        static const OpenAt next = real<OpenAt>(#name);                                                                \
        return recordOpen(next(dirFd, path, flags), dirFd, path, flags);                                               \
    }
DIARY_OPENAT_CHECKED_WRAPPER(__openat_2)
DIARY_OPENAT_CHECKED_WRAPPER(__openat64_2)

#define DIARY_CREAT_WRAPPER(name)                                                                                      \
    int name(const char* path, mode_t mode) {                                                                          \
        using Creat = int (*)(const char*, mode_t);                                                                    \
        static const Creat next = real<Creat>(#name);                                                                  \
        return recordOpen(next(path, mode), AT_FDCWD, path, O_CREAT | O_TRUNC | O_WRONLY);                             \
    }
DIARY_CREAT_WRAPPER(creat)
DIARY_CREAT_WRAPPER(creat64)

#define DIARY_MKOSTEMP_WRAPPER(name)                                                                                   \
    int name(char* pattern, int flags) {                                                                               \
        using Make = int (*)(char*, int);                                                                              \
        static const Make next = real<Make>(#name);                                                                    \
        return recordTemp(pattern, flags, [&] { return next(pattern, flags); });                                       \
    }
DIARY_MKOSTEMP_WRAPPER(mkostemp)
DIARY_MKOSTEMP_WRAPPER(mkostemp64)

#define DIARY_MKSTEMP_WRAPPER(name)                                                                                    \
    int name(char* pattern) {                                                                                          \
        using Make = int (*)(char*);                                                                                   \
        static const Make next = real<Make>(#name);                                                                    \
        return recordTemp(pattern, 0, [&] { return next(pattern); });                                                  \
    }
DIARY_MKSTEMP_WRAPPER(mkstemp)
DIARY_MKSTEMP_WRAPPER(mkstemp64)

int close(int fd) {
    using Close = int (*)(int);
    static const Close next = real<Close>("close");
    {
        const KeepErrno keep;
        recorder().closed(fd);
    }
    return next(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write next = real<Write>("write");
    const auto file = recorder().tracked(fd);
    if (!file)
        return next(fd, data, size);
    const off_t offset = positionOf(fd, *file);
    return recordWrite(fd, offset, data, next(fd, data, size));
}

#define DIARY_PWRITE_WRAPPER(name, Offset)                                                                             \
    ssize_t name(int fd, const void* data, size_t size, Offset offset) {                                               \
        using Write = ssize_t (*)(int, const void*, size_t, Offset);                                                   \
        static const Write next = real<Write>(#name);                                                                  \
        const ssize_t written = next(fd, data, size, offset);                                                          \
        return recorder().tracked(fd) ? recordWrite(fd, off_t(offset), data, written) : written;                       \
    }
DIARY_PWRITE_WRAPPER(pwrite, off_t)
DIARY_PWRITE_WRAPPER(pwrite64, off64_t)

#define DIARY_FTRUNCATE_WRAPPER(name, Offset)                                                                          \
    int name(int fd, Offset size) {                                                                                    \
        using Truncate = int (*)(int, Offset);                                                                         \
        static const Truncate next = real<Truncate>(#name);                                                            \
        const int result = next(fd, size);                                                                             \
        if (result == 0 && recorder().tracked(fd)) {                                                                   \
            const KeepErrno keep;                                                                                      \
            recorder().line("truncate " + std::to_string(fd) + " " + std::to_string(size) + "\n");                     \
        }                                                                                                              \
        return result;                                                                                                 \
    }
DIARY_FTRUNCATE_WRAPPER(ftruncate, off_t)
DIARY_FTRUNCATE_WRAPPER(ftruncate64, off64_t)

#define DIARY_TRUNCATE_WRAPPER(name, Offset)                                                                           \
    int name(const char* path, Offset size) {                                                                          \
        using Truncate = int (*)(const char*, Offset);                                                                 \
        static const Truncate next = real<Truncate>(#name);                                                            \
        const int result = next(path, size);                                                                           \
        const KeepErrno keep;                                                                                          \
        const auto relative = recorder().inside(AT_FDCWD, path);                                                       \
        if (result == 0 && relative)                                                                                   \
            recorder().line("truncate-path " + std::to_string(size) + "\n" + *relative + "\n");                        \
        return result;                                                                                                 \
    }
DIARY_TRUNCATE_WRAPPER(truncate, off_t)
DIARY_TRUNCATE_WRAPPER(truncate64, off64_t)

#define DIARY_FLUSH_WRAPPER(name)                                                                                      \
    int name(int fd) {                                                                                                 \
        using Flush = int (*)(int);                                                                                    \
        static const Flush next = real<Flush>(#name);                                                                  \
        const int result = next(fd);                                                                                   \
        if (result == 0) {                                                                                             \
            const KeepErrno keep;                                                                                      \
            recorder().flushed(fd, #name);                                                                             \
        }                                                                                                              \
        return result;                                                                                                 \
    }
DIARY_FLUSH_WRAPPER(fsync)
DIARY_FLUSH_WRAPPER(fdatasync)

void sync() {
    using Sync = void (*)();
    static const Sync next = real<Sync>("sync");
    next();
    if (recorder().active())
        recorder().line("sync\n");
}

int syncfs(int fd) {
    using SyncFs = int (*)(int);
    static const SyncFs next = real<SyncFs>("syncfs");
    const int result = next(fd);
    if (result == 0 && recorder().active()) {
        const KeepErrno keep;
        recorder().line("sync\n");
    }
    return result;
}

int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const Rename next = real<Rename>("rename");
    const int result = next(from, to);
    if (result == 0)
        recordTwoPaths("rename", AT_FDCWD, from, AT_FDCWD, to);
    return result;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    using RenameAt = int (*)(int, const char*, int, const char*);
    static const RenameAt next = real<RenameAt>("renameat");
    const int result = next(fromDir, from, toDir, to);
    if (result == 0)
        recordTwoPaths("rename", fromDir, from, toDir, to);
    return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    using RenameAt2 = int (*)(int, const char*, int, const char*, unsigned);
    static const RenameAt2 next = real<RenameAt2>("renameat2");
    const int result = next(fromDir, from, toDir, to, flags);
    if (result == 0)
        recordTwoPaths(flags == 0 || flags == 1 /* RENAME_NOREPLACE */ ? "rename" : "exchange", fromDir, from, toDir,
                       to);
    return result;
}

int link(const char* from, const char* to) {
    using Link = int (*)(const char*, const char*);
    static const Link next = real<Link>("link");
    const int result = next(from, to);
    if (result == 0)
        recordTwoPaths("link", AT_FDCWD, from, AT_FDCWD, to);
    return result;
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    using LinkAt = int (*)(int, const char*, int, const char*, int);
    static const LinkAt next = real<LinkAt>("linkat");
    const int result = next(fromDir, from, toDir, to, flags);
    if (result == 0)
        recordTwoPaths("link", fromDir, from, toDir, to);
    return result;
}

int unlink(const char* path) {
    using Unlink = int (*)(const char*);
    static const Unlink next = real<Unlink>("unlink");
    const int result = next(path);
    if (result == 0)
        recordPathOperation("unlink", AT_FDCWD, path);
    return result;
}

int unlinkat(int dirFd, const char* path, int flags) {
    using UnlinkAt = int (*)(int, const char*, int);
    static const UnlinkAt next = real<UnlinkAt>("unlinkat");
    const int result = next(dirFd, path, flags);
    if (result == 0)
        recordPathOperation(flags & AT_REMOVEDIR ? "rmdir" : "unlink", dirFd, path);
    return result;
}

int mkdir(const char* path, mode_t mode) {
    using MakeDir = int (*)(const char*, mode_t);
    static const MakeDir next = real<MakeDir>("mkdir");
    const int result = next(path, mode);
    if (result == 0)
        recordPathOperation("mkdir", AT_FDCWD, path);
    return result;
}

int mkdirat(int dirFd, const char* path, mode_t mode) {
    using MakeDirAt = int (*)(int, const char*, mode_t);
    static const MakeDirAt next = real<MakeDirAt>("mkdirat");
    const int result = next(dirFd, path, mode);
    if (result == 0)
        recordPathOperation("mkdir", dirFd, path);
    return result;
}

int rmdir(const char* path) {
    using RemoveDir = int (*)(const char*);
    static const RemoveDir next = real<RemoveDir>("rmdir");
    const int result = next(path);
    if (result == 0)
        recordPathOperation("rmdir", AT_FDCWD, path);
    return result;
}
} // extern "C"
