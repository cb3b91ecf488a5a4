// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListFixtures.h"

#include "DiaryDatabase.h"

#include <QApplication>
#include <QListWidget>
#include <sqlite3.h>

namespace {
// Sets up the main screen on a diary folder without going through a login, and reads the same list
// raw for comparison. The session is begun inside the initialiser of screen_, so the screen's
// constructor already receives a begun session. Loading and rebuilding drain the event loop before
// returning, which puts layout and painting inside the caller's measurement.
Session& beginSession(Session& session, DiaryKeyPtr key) {
    session.begin(std::move(key));
    return session;
}
} // namespace

ShownMainScreen::ShownMainScreen(const QString& folder, DiaryKeyPtr key)
    : services_(folder)
    , screen_(services_.services(), navigator_, beginSession(navigator_.session, std::move(key)), commands_) {
    screen_.show();
    QApplication::processEvents();
}

void ShownMainScreen::load() {
    screen_.Form_Load();
    QApplication::processEvents();
}

void ShownMainScreen::rebuild() {
    screen_.ListeYenile();
    QApplication::processEvents();
}

int ShownMainScreen::listedEntries() const {
    return screen_.findChild<QListWidget*>(QStringLiteral("List1"))->count();
}

RawEntryList readEntryListRaw(const QString& folder) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(DiaryDatabase::inFolder(folder).path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT SAY, TARIH FROM HAYAT ORDER BY SAY", -1, &query, nullptr);
    RawEntryList list;
    while (sqlite3_step(query) == SQLITE_ROW)
        list.emplace_back(
            sqlite3_column_int64(query, 0),
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)), sqlite3_column_bytes(query, 1)));
    // Finalized before the close, because sqlite3_close() refuses with SQLITE_BUSY while a
    // statement is still open.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return list;
}
