// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryHealth.h"

#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"
#include "Vault.h"

#include <QStringList>

namespace {
// SQLite's extended codes keep the primary code in their low byte (SQLITE_CORRUPT_INDEX is a SQLITE_CORRUPT).
constexpr int kPrimaryCodeMask = 0xff;

QString unreadable(const Failure& failure) {
    return QStringLiteral("veri tabanı okunamıyor: %1").arg(failure.description());
}

// The first thing the quick check found, on one line, without the name of the database it always gives first.
QString firstFinding(QString found) {
    found.remove(QStringLiteral("*** in database main ***"));
    return found.simplified();
}

// The names of the diary's tables that the file lacks, as a reason; nothing when it has all three.
std::optional<QString> missingTables(const SqliteConnection& connection) {
    QStringList missing{QStringLiteral("Admin"), QStringLiteral("HAYAT"), QStringLiteral("YEDEK")};
    SqliteStatement tables(connection, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.step())
        missing.removeOne(tables.text(0));
    if (missing.isEmpty())
        return std::nullopt;
    return missing.size() == 1 ? QStringLiteral("%1 tablosu yok").arg(missing.first())
                               : QStringLiteral("%1 tabloları yok").arg(missing.join(QStringLiteral(", ")));
}

// Runs `look` on a connection to `path`; a damaged file gives the reason it is damaged.
template <class Result, class Look> Result looking(const QString& path, Look look) {
    try {
        const SqliteConnection connection(path);
        if (std::optional<QString> missing = missingTables(connection))
            return Result{missing, {}};
        return look(connection);
    } catch (const Failure& failure) {
        if (!DiaryHealth::isDamage(failure))
            throw;
        return Result{unreadable(failure), {}};
    }
}
} // namespace

namespace DiaryHealth {
bool isDamage(const Failure& failure) {
    const int primary = failure.number() & kPrimaryCodeMask;
    return primary == FailureNumber::kSqliteCorrupt || primary == FailureNumber::kSqliteNotADatabase;
}

FirstLook firstLook(const QString& path) {
    return looking<FirstLook>(path, [](const SqliteConnection& connection) -> FirstLook {
        if (SqliteStatement(connection, "SELECT 1 FROM Admin LIMIT 1").step())
            return {std::nullopt, true};
        // A first run has neither; entries without the record that seals their key can never be opened again, and a
        // new first password would seal a new key beside them.
        if (SqliteStatement(connection, "SELECT 1 FROM HAYAT LIMIT 1").step())
            return {QStringLiteral("şifre kaydı yok, ama günlükte yazılar var"), false};
        return {};
    });
}

RecordLook passwordRecord(const QString& path) {
    return looking<RecordLook>(path, [](const SqliteConnection& connection) -> RecordLook {
        SqliteStatement query(connection, "SELECT pass FROM Admin ORDER BY rowid LIMIT 1");
        if (!query.step())
            return {QStringLiteral("şifre kaydı yok"), {}};
        if (query.isNull(0))
            return {QStringLiteral("şifre kaydı boş"), {}};
        QByteArray record = query.blob(0);
        if (!Vault::isPasswordRecord(record))
            return {QStringLiteral("şifre kaydı bozuk"), {}};
        return {std::nullopt, std::move(record)};
    });
}

std::optional<QString> pageDamage(const QString& path) {
    try {
        const SqliteConnection connection(path);
        SqliteStatement check(connection, "PRAGMA quick_check");
        if (check.step() && check.text(0) == QLatin1String("ok"))
            return std::nullopt;
        return QStringLiteral("bütünlük denetiminden geçmedi: %1").arg(firstFinding(check.text(0)));
    } catch (const Failure& failure) {
        if (!isDamage(failure))
            throw;
        return unreadable(failure);
    }
}
} // namespace DiaryHealth
