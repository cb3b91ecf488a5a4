// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileOpLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

namespace {
[[noreturn]] void bad(const QString& why) {
    throw std::runtime_error(("file operation record: " + why).toStdString());
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        bad(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        bad(QStringLiteral("cannot write %1").arg(path));
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Reads the log record by record.
class Reader final {
public:
    explicit Reader(const QByteArray& log)
        : log_(log) {}
    bool atEnd() const { return at_ >= log_.size(); }
    QString line() {
        const qsizetype end = log_.indexOf('\n', at_);
        if (end < 0)
            bad(QStringLiteral("a record is cut off"));
        const QString text = QString::fromUtf8(log_.mid(at_, end - at_));
        at_ = end + 1;
        return text;
    }
    QByteArray bytes(qint64 size) {
        if (size < 0 || at_ + size > log_.size())
            bad(QStringLiteral("the bytes of a write are cut off"));
        const QByteArray out = log_.mid(at_, size);
        at_ += size;
        return out;
    }

private:
    const QByteArray& log_;
    qsizetype at_ = 0;
};

// Operations on a file's content or a flush of it.
FileOp fileOp(FileOp::Kind kind, int file, qint64 offset = 0, QByteArray bytes = {}) {
    FileOp op;
    op.kind = kind;
    op.file = file;
    op.offset = offset;
    op.bytes = std::move(bytes);
    return op;
}

// Operations on a name, a flush of a folder or a mark.
FileOp nameOp(FileOp::Kind kind, const QString& path, int file = -1, const QString& from = {}) {
    FileOp op;
    op.kind = kind;
    op.path = path;
    op.file = file;
    op.from = from;
    return op;
}

// Follows the child's descriptors and names through the log, turning each call into FileOps.
class Resolver final {
public:
    Resolver(const FolderState& initial, std::vector<FileOp>& ops)
        : now_(initial)
        , ops_(ops) {
        for (const auto& [name, file] : initial.names)
            nextFile_ = std::max(nextFile_, file + 1);
    }

    void handle(const QStringList& header, Reader& reader) {
        const QString& kind = header.value(0);
        const auto number = [&header](int field) { return header.value(field).toLongLong(); };
        if (kind == QLatin1String("open")) {
            const QString path = reader.line();
            open(int(number(1)), header.value(2), header.value(3) == QLatin1String("1"), path);
        } else if (kind == QLatin1String("close")) {
            descriptors_.erase(int(number(1)));
        } else if (kind == QLatin1String("write")) {
            add(fileOp(FileOp::Kind::Write, fileOf(header.value(1)), number(2), reader.bytes(number(3))));
        } else if (kind == QLatin1String("truncate")) {
            add(fileOp(FileOp::Kind::Truncate, fileOf(header.value(1)), number(2)));
        } else if (kind == QLatin1String("truncate-path")) {
            add(fileOp(FileOp::Kind::Truncate, named(reader.line()), number(1)));
        } else if (kind == QLatin1String("fsync") || kind == QLatin1String("fdatasync")) {
            flush(header.value(1));
        } else if (kind == QLatin1String("sync")) {
            add(fileOp(FileOp::Kind::FlushAll, -1));
        } else if (kind == QLatin1String("unlink")) {
            unlink(reader.line());
        } else if (kind == QLatin1String("rename") || kind == QLatin1String("link")) {
            const QString from = reader.line();
            const QString to = reader.line();
            if (kind == QLatin1String("rename"))
                rename(from, to);
            else
                add(nameOp(FileOp::Kind::Link, to, named(from)));
        } else if (kind == QLatin1String("mkdir")) {
            add(nameOp(FileOp::Kind::MakeFolder, reader.line()));
        } else if (kind == QLatin1String("rmdir")) {
            add(nameOp(FileOp::Kind::RemoveFolder, reader.line()));
        } else if (kind == QLatin1String("mark")) {
            FileOp mark = nameOp(FileOp::Kind::Mark, {});
            mark.text = header.mid(1).join(QLatin1Char(' '));
            add(mark);
        } else {
            bad(QStringLiteral("cannot model \"%1\"").arg(header.join(QLatin1Char(' '))));
        }
    }

private:
    struct Descriptor {
        int file = -1;
        QString folder; // set for a folder's descriptor
    };

    void add(FileOp op) {
        now_.apply(op);
        ops_.push_back(std::move(op));
    }

    void open(int fd, const QString& mode, bool folder, const QString& path) {
        if (folder) {
            if (path != QLatin1String(".") && !now_.folders.count(path))
                bad(QStringLiteral("folder %1 opened before it was made").arg(path));
            descriptors_[fd] = {-1, path};
            return;
        }
        const auto found = now_.names.find(path);
        if (found == now_.names.end()) {
            if (!mode.contains(QLatin1Char('c')))
                bad(QStringLiteral("%1 opened but never made").arg(path));
            descriptors_[fd] = {nextFile_, {}};
            add(nameOp(FileOp::Kind::Link, path, nextFile_++));
            return;
        }
        descriptors_[fd] = {found->second, {}};
        if (mode.contains(QLatin1Char('t')))
            add(fileOp(FileOp::Kind::Truncate, found->second, 0));
    }

    const Descriptor& descriptor(const QString& fd) const {
        const auto found = descriptors_.find(fd.toInt());
        if (found == descriptors_.end())
            bad(QStringLiteral("descriptor %1 used but never opened").arg(fd));
        return found->second;
    }

    int fileOf(const QString& fd) const {
        const Descriptor& open = descriptor(fd);
        if (open.file < 0)
            bad(QStringLiteral("a folder's descriptor %1 written to").arg(fd));
        return open.file;
    }

    int named(const QString& path) const {
        const auto found = now_.names.find(path);
        if (found == now_.names.end())
            bad(QStringLiteral("%1 used but not there").arg(path));
        return found->second;
    }

    void flush(const QString& fd) {
        const Descriptor& open = descriptor(fd);
        if (open.file >= 0)
            add(fileOp(FileOp::Kind::FlushFile, open.file));
        else
            add(nameOp(FileOp::Kind::FlushFolder, open.folder));
    }

    void unlink(const QString& path) {
        named(path);
        add(nameOp(FileOp::Kind::Unlink, path));
    }

    void rename(const QString& from, const QString& to) {
        if (now_.folders.count(from))
            bad(QStringLiteral("renaming the folder %1").arg(from));
        add(nameOp(FileOp::Kind::Rename, to, named(from), from));
    }

    FolderState now_;
    std::vector<FileOp>& ops_;
    std::map<int, Descriptor> descriptors_;
    int nextFile_ = 0;
};

void resizeTo(QByteArray& content, qint64 size) {
    const qsizetype old = content.size();
    content.resize(size);
    if (size > old)
        std::fill(content.begin() + old, content.end(), '\0');
}
} // namespace

bool FileOp::changesState() const {
    return kind != Kind::FlushFile && kind != Kind::FlushFolder && kind != Kind::FlushAll && kind != Kind::Mark;
}

QString FileOp::describe() const {
    const QString file = QStringLiteral("file #%1").arg(this->file);
    switch (kind) {
    case Kind::Write:
        return QStringLiteral("write %1 bytes at %2 of %3").arg(bytes.size()).arg(offset).arg(file);
    case Kind::Truncate:
        return QStringLiteral("truncate %1 to %2").arg(file).arg(offset);
    case Kind::Link:
        return QStringLiteral("name %1 %2").arg(file, path);
    case Kind::Unlink:
        return QStringLiteral("unlink %1").arg(path);
    case Kind::Rename:
        return QStringLiteral("rename %1 to %2").arg(from, path);
    case Kind::MakeFolder:
        return QStringLiteral("mkdir %1").arg(path);
    case Kind::RemoveFolder:
        return QStringLiteral("rmdir %1").arg(path);
    case Kind::FlushFile:
        return QStringLiteral("flush %1").arg(file);
    case Kind::FlushFolder:
        return QStringLiteral("flush folder %1").arg(path);
    case Kind::FlushAll:
        return QStringLiteral("sync");
    case Kind::Mark:
        return QStringLiteral("returned: %1").arg(text);
    }
    return {};
}

void FolderState::apply(const FileOp& op) {
    switch (op.kind) {
    case FileOp::Kind::Write: {
        QByteArray& content = contents[op.file];
        if (op.offset + op.bytes.size() > content.size())
            resizeTo(content, op.offset + op.bytes.size());
        content.replace(op.offset, op.bytes.size(), op.bytes);
        break;
    }
    case FileOp::Kind::Truncate:
        resizeTo(contents[op.file], op.offset);
        break;
    case FileOp::Kind::Link:
        names[op.path] = op.file;
        contents.try_emplace(op.file);
        break;
    case FileOp::Kind::Unlink:
        names.erase(op.path);
        break;
    case FileOp::Kind::Rename:
        // A rename kept while the making of its old name was lost still moves the file: its inode is known.
        names.erase(op.from);
        names[op.path] = op.file;
        break;
    case FileOp::Kind::MakeFolder:
        folders.insert(op.path);
        break;
    case FileOp::Kind::RemoveFolder:
        folders.erase(op.path);
        break;
    default:
        break;
    }
}

void FolderState::applyTorn(const FileOp& op, qsizetype keep) {
    QByteArray& content = contents[op.file];
    if (op.offset + op.bytes.size() > content.size())
        resizeTo(content, op.offset + op.bytes.size());
    content.replace(op.offset, keep, op.bytes.left(keep));
}

std::map<QString, QByteArray> FolderState::files() const {
    std::map<QString, QByteArray> out;
    for (const auto& [name, file] : names) {
        const auto content = contents.find(file);
        out[name] = content == contents.end() ? QByteArray() : content->second;
    }
    return out;
}

void FolderState::writeTo(const QString& folder) const {
    const QDir root(folder);
    for (const QString& sub : folders)
        root.mkpath(sub);
    for (const auto& [name, content] : files()) {
        // A name whose folder was lost cannot be there either.
        if (parentFolder(name) != QLatin1String(".") && !folders.count(parentFolder(name)))
            continue;
        writeAll(root.filePath(name), content);
    }
}

FolderState FolderState::readFrom(const QString& folder) {
    FolderState state;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    int next = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = root.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            state.folders.insert(name);
            continue;
        }
        state.names[name] = next;
        state.contents[next++] = readAll(path);
    }
    return state;
}

FileOpLog FileOpLog::read(const QString& logPath, const QString& snapshot) {
    return parse(readAll(logPath), FolderState::readFrom(snapshot));
}

FileOpLog FileOpLog::parse(const QByteArray& log, const FolderState& initial) {
    FileOpLog out;
    out.initial = initial;
    Resolver resolver(initial, out.ops);
    Reader reader(log);
    while (!reader.atEnd())
        resolver.handle(reader.line().split(QLatin1Char(' ')), reader);
    return out;
}

FolderState FileOpLog::finalState() const {
    FolderState state = initial;
    for (const FileOp& op : ops)
        state.apply(op);
    return state;
}

QString parentFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : path.left(slash);
}
