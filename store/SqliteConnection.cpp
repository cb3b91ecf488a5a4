// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteConnection.h"

#include "Failure.h"
#include "FailureNumbers.h"

#include <cstring>
#include <sqlite3.h>

// Opens a SQLite file, runs transactions and statements on it and throws the errors it checks for
// as a Failure with SQLite's number, its message and the path. A SqliteStatement takes a prepared
// statement out of the connection's cache by its SQL text, or prepares one, and its destructor
// hands it back. A SqliteTransaction begins when it is built and rolls back when destroyed unless
// commit succeeded. Both use the connection in their destructors, so it must outlive them.
static_assert(FailureNumber::kSqliteReadOnly == SQLITE_READONLY);
static_assert(FailureNumber::kSqliteCorrupt == SQLITE_CORRUPT);
static_assert(FailureNumber::kSqliteCantOpen == SQLITE_CANTOPEN);
static_assert(FailureNumber::kSqliteNotADatabase == SQLITE_NOTADB);
static_assert(FailureNumber::kSqliteWriteFailed == SQLITE_IOERR_WRITE);
static_assert(FailureNumber::kSqliteReadOnlyFolder == SQLITE_READONLY_DIRECTORY);

namespace {
constexpr int kBusyTimeoutMs = 5000;
// Statements a connection keeps for reuse at most; the program's texts are far fewer.
constexpr std::size_t kMostPrepared = 256;
} // namespace

SqliteConnection::SqliteConnection(const QString& path, Mode mode)
    : path_(path) {
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. NOMUTEX
    // leaves out the connection's own lock, so two threads must not use one connection at the same
    // time.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // With the rollback journal a closed diary is always one complete file. EXTRA also flushes the
        // journal's deletion into the folder, so a power cut cannot bring the journal back and undo a save;
        // secure_delete zeroes deleted entries whatever the SQLite build's default.
        rc = sqlite3_exec(db_, "PRAGMA synchronous = EXTRA; PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message is read from db_, so this comes before the close. SQLite usually gives a
        // handle even when opening fails, and a constructor that throws runs no destructor, so the
        // handle is closed here.
        const Failure failure = describe(rc);
        sqlite3_close_v2(db_);
        throw failure;
    }
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close_v2 keeps the connection alive while it has unfinalized statements, so the kept
    // ones go first.
    for (const auto& [sql, statement] : prepared_)
        sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

sqlite3_stmt* SqliteConnection::takePrepared(const std::string& sql) const {
    const auto found = prepared_.find(sql);
    if (found == prepared_.end())
        return nullptr;
    sqlite3_stmt* statement = found->second;
    // Out of the cache while in use: a second SqliteStatement with the same text, made while the
    // first is still running, does not disturb it.
    prepared_.erase(found);
    return statement;
}

void SqliteConnection::keepPrepared(std::string sql, sqlite3_stmt* statement) const {
    if (prepared_.size() >= kMostPrepared) {
        sqlite3_finalize(statement);
        return;
    }
    // The reset ends a query that was left before its last row, which could otherwise go on
    // holding a read lock. It keeps the bound values, so they are cleared separately, among them
    // pointers from bindUnowned whose bytes may soon be gone.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    prepared_.emplace(std::move(sql), statement);
}

int SqliteConnection::changes() const {
    // A SELECT does not change this count, so it belongs to the last INSERT, UPDATE or DELETE that
    // finished.
    return sqlite3_changes(db_);
}

bool SqliteConnection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

qint64 SqliteConnection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

void SqliteConnection::fail(int code) const {
    throw describe(code);
}

Failure SqliteConnection::describe(int code) const {
    // The handle remembers the error of its latest failed call, so nothing else may run on it
    // between the failure and this; `code` counts only without a handle.
    const int number = db_ ? sqlite3_extended_errcode(db_) : code;
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
    return Failure(number, QStringLiteral("%1 (%2)").arg(message, path_));
}

SqliteTransaction::SqliteTransaction(const SqliteConnection& connection)
    : connection_(connection) {
    // IMMEDIATE takes the write lock at the start, so what is read inside the transaction cannot
    // be changed by another writer before it is written back, and waiting for a lock happens here
    // instead of half-way through.
    const int rc = sqlite3_exec(connection.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        connection.fail(rc);
}

SqliteTransaction::~SqliteTransaction() {
    // Reached when an exception leaves the scope or COMMIT failed. The result is not looked at:
    // SQLite may have rolled back by itself, and a destructor should not throw.
    if (open_)
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    const int rc = sqlite3_exec(connection_.handle(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        connection_.fail(rc);
    // Set only after success, since a COMMIT refused because the file is busy leaves the
    // transaction open.
    open_ = false;
}

SqliteStatement::SqliteStatement(const SqliteConnection& connection, const char* sql)
    : connection_(connection)
    , sql_(sql) {
    statement_ = connection.takePrepared(sql_);
    if (statement_)
        return;
    const int rc = sqlite3_prepare_v2(connection.handle(), sql, -1, &statement_, nullptr);
    if (rc != SQLITE_OK)
        connection.fail(rc);
}

SqliteStatement::~SqliteStatement() {
    if (statement_)
        connection_.keepPrepared(std::move(sql_), statement_);
}

void SqliteStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, as `utf8` ends with this
    // function.
    const int rc = sqlite3_bind_text64(statement_, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        connection_.fail(rc);
}

void SqliteStatement::bind(int index, const QByteArray& blob) {
    // A zero-length blob must still be a blob, not NULL.
    const int rc =
        sqlite3_bind_blob64(statement_, index, blob.isEmpty() ? "" : blob.constData(), blob.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        connection_.fail(rc);
}

// SQLITE_STATIC makes no copy: `blob` must stay alive and unchanged until the parameter is bound
// anew or the statement is destroyed. reset does not release it.
void SqliteStatement::bindUnowned(int index, const QByteArray& blob) {
    const int rc =
        sqlite3_bind_blob64(statement_, index, blob.isEmpty() ? "" : blob.constData(), blob.size(), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        connection_.fail(rc);
}

void SqliteStatement::bind(int index, qint64 number) {
    const int rc = sqlite3_bind_int64(statement_, index, number);
    if (rc != SQLITE_OK)
        connection_.fail(rc);
}

void SqliteStatement::reset() {
    // The bound values stay for the next run. The result only repeats an error that step has
    // already thrown.
    sqlite3_reset(statement_);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // fail throws, so no return follows.
    connection_.fail(rc);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const {
    return QString::fromUtf8(utf8(column));
}

QByteArrayView SqliteStatement::utf8(int column) const {
    // Text before size: sqlite3_column_text may convert the value, and the byte count must be that
    // of the converted one. NULL gives an empty view. The view ends with the next step, the reset
    // or the statement's destruction.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QByteArrayView(data, sqlite3_column_bytes(statement_, column));
}

QByteArray SqliteStatement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    // Copies the bytes, so unlike the result of blobView it outlasts the next step.
    return QByteArray(data, sqlite3_column_bytes(statement_, column));
}

QByteArrayView SqliteStatement::blobView(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArrayView(data, sqlite3_column_bytes(statement_, column));
}

void SqliteStatement::readBlob(int column, QByteArray& out) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    // One array can serve many rows. An empty or NULL column has a null pointer, which memcpy must
    // not be given.
    out.resize(size);
    if (size > 0)
        std::memcpy(out.data(), data, std::size_t(size));
}

qint64 SqliteStatement::integer(int column) const {
    // NULL reads as 0; isNull tells the two apart.
    return sqlite3_column_int64(statement_, column);
}
