// SPDX-License-Identifier: GPL-3.0-or-later
// The file operations one child process made inside a folder, as FileOpRecorder logged them, resolved to the files
// they touched. A log is a sequence of records; each is one header line, then path lines, then raw bytes:
//   open FD MODE DIR \n PATH        MODE: "c" create, "t" truncate, both or "-"; DIR 1 for a folder
//   close FD | fsync FD | fdatasync FD | truncate FD SIZE | sync
//   write FD OFFSET LENGTH \n BYTES
//   truncate-path SIZE \n PATH | unlink \n PATH | mkdir \n PATH | rmdir \n PATH
//   rename \n FROM \n TO | link \n FROM \n TO
//   mark TEXT                       the program's own note: a call returned
// Paths are relative to the recorded folder, "." being the folder itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <set>
#include <vector>

// One operation that changes what a power cut can leave, a flush that makes earlier ones durable, or a mark.
struct FileOp {
    enum class Kind {
        Write,
        Truncate,
        Link,
        Unlink,
        Rename,
        MakeFolder,
        RemoveFolder,
        FlushFile,
        FlushFolder,
        FlushAll,
        Mark
    };
    Kind kind = Kind::Mark;
    int file = -1;     // Write, Truncate, Link, Rename, FlushFile: the file (inode) acted on
    qint64 offset = 0; // Write: where the bytes go; Truncate: the new size
    QByteArray bytes;  // Write
    QString path;      // the name made, removed or renamed to; FlushFolder: the folder
    QString from;      // Rename: the old name
    QString text;      // Mark

    bool changesState() const;
    QString describe() const;
};

// The files and names of a folder, as a model: file contents by inode, names by relative path.
struct FolderState {
    std::map<int, QByteArray> contents;
    std::map<QString, int> names;
    std::set<QString> folders; // besides "." itself

    void apply(const FileOp& op);
    // Writes only the first `keep` bytes of a write; the rest of its range keeps the old bytes, or zeros where it
    // lengthened the file (the size reached the disk, the data did not).
    void applyTorn(const FileOp& op, qsizetype keep);

    // Every file by name with its content.
    std::map<QString, QByteArray> files() const;
    // Lays the state out in `folder`, which must be empty.
    void writeTo(const QString& folder) const;
    static FolderState readFrom(const QString& folder);
};

struct FileOpLog {
    FolderState initial;
    std::vector<FileOp> ops;

    // Resolves the log at `logPath` against `snapshot`, the folder as it was before the child ran. A log that does
    // not fit the snapshot or names a call the explorer cannot model throws std::runtime_error.
    static FileOpLog read(const QString& logPath, const QString& snapshot);
    static FileOpLog parse(const QByteArray& log, const FolderState& initial);

    // The state with every recorded operation kept: what the folder held when the child ended.
    FolderState finalState() const;
};

// The parent folder of a relative path, "." at the top.
QString parentFolder(const QString& path);
