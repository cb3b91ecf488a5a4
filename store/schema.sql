-- SPDX-License-Identifier: GPL-3.0-or-later
-- The diary database DATA.MDB: password record, entries, backup log.
PRAGMA journal_mode = DELETE;
CREATE TABLE Admin (pass BLOB);
CREATE TABLE HAYAT (
    SAY INTEGER PRIMARY KEY AUTOINCREMENT,
    TARIH TEXT NOT NULL,
    SAAT TEXT NOT NULL,
    VERI BLOB NOT NULL
);
CREATE TABLE YEDEK (YTARIHI TEXT NOT NULL);
