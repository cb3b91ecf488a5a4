// SPDX-License-Identifier: GPL-3.0-or-later
// The states a power cut can leave, built from a record of file operations.
// At each point of the record, an operation made durable by a later flush before that point is always kept: a write
// or truncation by a flush of its file, a name made, removed or renamed by a flush of its folder, anything by sync.
// What was not yet flushed may have reached the disk in any part, so it is, in separate states: all dropped, all
// kept, each operation dropped alone, and each write torn (a prefix of it kept).
#pragma once

#include "FileOpLog.h"

#include <functional>

struct CrashState {
    int point = 0;    // the operations record.ops[0, point) had been made when the power went
    int returned = 0; // how many marks (calls that returned) lie before the point
    QString variant;  // which unflushed operations the state keeps, for messages
    FolderState files;
};

class CrashStates final {
public:
    // A torn write keeps whole sectors of this size, and at least one.
    static constexpr qsizetype kSector = 512;

    explicit CrashStates(const FileOpLog& record);

    // How many states there are in all (before any repeat is taken out).
    qsizetype count() const { return qsizetype(variants_.size()); }
    // Builds, in record order, the states with every unflushed operation dropped and kept at each crash point, and
    // every `stride`th of the others, and hands each on.
    void forEach(qsizetype stride, const std::function<void(const CrashState&)>& visit) const;
    // The state at `point` with everything kept: what the folder held then.
    FolderState allKept(int point) const;

    // True when op `index` was made durable by a flush before `point`.
    bool durable(int index, int point) const { return flushedAt_[index] < point; }

private:
    struct Variant {
        int point;
        int changed; // the unflushed operation dropped or torn; -1 for none
        enum { DropAll, KeepAll, DropOne, TearOne } kind;
    };

    QString describe(const Variant& variant) const;
    CrashState build(const Variant& variant) const;

    const FileOpLog& record_;
    std::vector<int> flushedAt_; // index of the first flush that covers each operation, or past the end
    std::vector<int> returnedBefore_;
    std::vector<Variant> variants_;
};
