// SPDX-License-Identifier: GPL-3.0-or-later
// File permission bits that hold for the test even when it runs as root, as they hold for every other user.
#pragma once

#include <QString>
#include <linux/capability.h>

// While it lives, the calling thread has dropped the capabilities that let root pass over permission bits
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) from its effective set; they are taken up again at the end. A thread
// without them is an ordinary user to the kernel's permission checks. Screens and the store run on that thread.
class PermissionBitsEnforced final {
public:
    PermissionBitsEnforced();
    ~PermissionBitsEnforced();
    PermissionBitsEnforced(const PermissionBitsEnforced&) = delete;
    PermissionBitsEnforced& operator=(const PermissionBitsEnforced&) = delete;

private:
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3] = {};
    bool dropped_ = false;
};

// While it lives, nobody may write to `path` by its permission bits: a file cannot be written, a folder gets no new
// files. The old permissions come back at the end.
class WriteProtected final {
public:
    explicit WriteProtected(QString path);
    ~WriteProtected();
    WriteProtected(const WriteProtected&) = delete;
    WriteProtected& operator=(const WriteProtected&) = delete;

private:
    QString path_;
    unsigned mode_ = 0;
};

// Whether the calling thread can write the file at `path`, or create a file in the folder at `path`; it tries.
bool canWrite(const QString& path);
