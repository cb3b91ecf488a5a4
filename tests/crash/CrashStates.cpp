// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashStates.h"

namespace {
bool isNameOperation(const FileOp& op) {
    using Kind = FileOp::Kind;
    return op.kind == Kind::Link || op.kind == Kind::Unlink || op.kind == Kind::Rename || op.kind == Kind::MakeFolder ||
           op.kind == Kind::RemoveFolder;
}

// True when `flush` makes `op` durable: a flush of its file, of `folder` (the folder of a name), or of everything.
bool covers(const FileOp& flush, const FileOp& op, const QString& folder) {
    using Kind = FileOp::Kind;
    if (flush.kind == Kind::FlushAll)
        return true;
    if (op.kind == Kind::Write || op.kind == Kind::Truncate)
        return flush.kind == Kind::FlushFile && flush.file == op.file;
    return flush.kind == Kind::FlushFolder && flush.path == folder;
}

int firstCover(const std::vector<FileOp>& ops, int index, const QString& folder) {
    for (int j = index + 1; j < int(ops.size()); ++j)
        if (covers(ops[j], ops[index], folder))
            return j;
    return int(ops.size()) + 1;
}

qsizetype tornPrefix(const FileOp& op) {
    const qsizetype half = op.bytes.size() / 2 / CrashStates::kSector * CrashStates::kSector;
    return std::max(half, CrashStates::kSector);
}
} // namespace

CrashStates::CrashStates(const FileOpLog& record)
    : record_(record) {
    const std::vector<FileOp>& ops = record.ops;
    const int size = int(ops.size());
    flushedAt_.resize(ops.size());
    for (int i = 0; i < size; ++i) {
        if (!ops[i].changesState())
            flushedAt_[i] = -1;
        else if (isNameOperation(ops[i]))
            flushedAt_[i] = ops[i].kind == FileOp::Kind::Rename
                                ? std::max(firstCover(ops, i, parentFolder(ops[i].path)),
                                           firstCover(ops, i, parentFolder(ops[i].from)))
                                : firstCover(ops, i, parentFolder(ops[i].path));
        else
            flushedAt_[i] = firstCover(ops, i, {});
    }
    returnedBefore_.resize(ops.size() + 1);
    for (int i = 0; i < size; ++i)
        returnedBefore_[i + 1] = returnedBefore_[i] + (ops[i].kind == FileOp::Kind::Mark);

    for (int point = 0; point <= size; ++point) {
        std::vector<int> unflushed;
        for (int i = 0; i < point; ++i)
            if (ops[i].changesState() && !durable(i, point))
                unflushed.push_back(i);
        variants_.push_back({point, -1, Variant::DropAll});
        if (unflushed.empty())
            continue;
        variants_.push_back({point, -1, Variant::KeepAll});
        for (int i : unflushed) {
            // With one unflushed operation, dropping it alone is dropping all.
            if (unflushed.size() > 1)
                variants_.push_back({point, i, Variant::DropOne});
            if (ops[i].kind == FileOp::Kind::Write && ops[i].bytes.size() > kSector)
                variants_.push_back({point, i, Variant::TearOne});
        }
    }
}

void CrashStates::forEach(qsizetype stride, const std::function<void(const CrashState&)>& visit) const {
    qsizetype others = 0;
    for (const Variant& variant : variants_) {
        const bool everyPoint = variant.kind == Variant::DropAll || variant.kind == Variant::KeepAll;
        if (everyPoint || others++ % std::max<qsizetype>(stride, 1) == 0)
            visit(build(variant));
    }
}

FolderState CrashStates::allKept(int point) const {
    FolderState state = record_.initial;
    for (int i = 0; i < point; ++i)
        state.apply(record_.ops[i]);
    return state;
}

QString CrashStates::describe(const Variant& variant) const {
    switch (variant.kind) {
    case Variant::DropAll:
        return QStringLiteral("every unflushed operation lost");
    case Variant::KeepAll:
        return QStringLiteral("every operation kept");
    case Variant::DropOne:
        return QStringLiteral("only #%1 (%2) lost").arg(variant.changed).arg(record_.ops[variant.changed].describe());
    case Variant::TearOne:
        return QStringLiteral("#%1 (%2) torn after %3 bytes")
            .arg(variant.changed)
            .arg(record_.ops[variant.changed].describe())
            .arg(tornPrefix(record_.ops[variant.changed]));
    }
    return {};
}

CrashState CrashStates::build(const Variant& variant) const {
    CrashState state{variant.point, returnedBefore_[variant.point], describe(variant), record_.initial};
    for (int i = 0; i < variant.point; ++i) {
        const FileOp& op = record_.ops[i];
        if (!op.changesState())
            continue;
        const bool unflushed = !durable(i, variant.point);
        if (unflushed && variant.kind == Variant::DropAll)
            continue;
        if (i == variant.changed && variant.kind == Variant::DropOne)
            continue;
        if (i == variant.changed && variant.kind == Variant::TearOne)
            state.files.applyTorn(op, tornPrefix(op));
        else
            state.files.apply(op);
    }
    return state;
}
