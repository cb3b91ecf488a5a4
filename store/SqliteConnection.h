// SPDX-License-Identifier: GPL-3.0-or-later
// One short-lived connection to a diary database file and its prepared statements.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string>
#include <unordered_map>

#include "Failure.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteConnection final {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing file; a missing file is a Failure, never a new database.
    explicit SqliteConnection(const QString& path, Mode mode = Mode::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    int changes() const;
    // Whether a transaction is open (BEGIN without its COMMIT or ROLLBACK yet).
    bool inTransaction() const;
    qint64 lastInsertId() const;

    // Throws the Failure that describes the connection's last error.
    [[noreturn]] void fail(int code) const;

private:
    friend class SqliteStatement;

    Failure describe(int code) const;
    // A statement of `sql` that this connection prepared before and is done with, or null.
    sqlite3_stmt* takePrepared(const std::string& sql) const;
    // Keeps a statement of `sql` done with, reset and without its bound values, for the next statement of its text.
    void keepPrepared(std::string sql, sqlite3_stmt* statement) const;

    sqlite3* db_ = nullptr;
    QString path_;
    // Work that runs one statement per row (a sync pass applying thousands of records) would otherwise prepare the
    // same few statements again and again, which costs more than running them.
    mutable std::unordered_multimap<std::string, sqlite3_stmt*> prepared_;
};

// BEGIN IMMEDIATE on construction; rolls back on destruction unless committed.
class SqliteTransaction final {
public:
    explicit SqliteTransaction(const SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    const SqliteConnection& connection_;
    bool open_ = true;
};

class SqliteStatement final {
public:
    SqliteStatement(const SqliteConnection& connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, const QString& text);
    void bind(int index, const QByteArray& blob);
    void bind(int index, qint64 number);
    // Binds `blob` without a copy: it must stay as it is until the statement has run.
    void bindUnowned(int index, const QByteArray& blob);

    // Makes the statement ready to run again; bound values stay until bound anew.
    void reset();
    // Advances to the next row; false at the end of the result.
    bool step();
    void run() { step(); }

    bool isNull(int column) const;
    QString text(int column) const;
    // The bytes of a text column as SQLite holds them (UTF-8), valid until the next step.
    QByteArrayView utf8(int column) const;
    QByteArray blob(int column) const;
    // The bytes of a blob column, valid until the next step.
    QByteArrayView blobView(int column) const;
    // blob into `out`, whose buffer is reused when it is not shared.
    void readBlob(int column, QByteArray& out) const;
    qint64 integer(int column) const;

private:
    const SqliteConnection& connection_;
    std::string sql_;
    sqlite3_stmt* statement_ = nullptr;
};
