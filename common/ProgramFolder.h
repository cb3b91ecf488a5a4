// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder and the names of every file the diary keeps in it: the one place those names are written.
#pragma once

#include <QString>
#include <QStringList>

// The diary is portable: the program, its database, the backup, the movies and the lock file lie together in one
// folder, the folder of the program file.
class ProgramFolder final {
public:
    static inline const QString kDiaryFileName = QStringLiteral("DATA.MDB");
    static inline const QString kBackupFileName = QStringLiteral("data.zrv");
    // The diary a restore replaced, kept beside the restored one until the next successful login.
    static inline const QString kReplacedDiaryFileName = QStringLiteral("DATA.MDB.onceki");
    // A damaged diary that a restore at the login replaced, kept as it was for whoever may mend it; never removed.
    static inline const QString kDamagedDiaryFileName = QStringLiteral("DATA.MDB.bozuk");
    // Where the automatic copies go, in plain text, so that the login can name them when the diary is damaged: the
    // setting itself is sealed under the diary key inside DATA.MDB.
    static inline const QString kCopiesFolderNoteName = QStringLiteral("otomatik-yedek-klasoru");
    static inline const QString kIntroMovieName = QStringLiteral("d_1.zrv");
    static inline const QString kCreditsMovieName = QStringLiteral("H1_.zrv");
    static inline const QString kLockFileName = QStringLiteral("turvuk.lock");
    // Where the running copy listens for a second one, when the user has no private runtime folder.
    static inline const QString kSocketFileName = QStringLiteral("turvuk.socket");
    // The executable the build makes (program/CMakeLists.txt).
    static inline const QString kProgramFileName = QStringLiteral("turvuk");
    // A portable folder's own copy of the Turkish spelling dictionary, looked at before the system's.
    static inline const QString kDictionariesFolderName = QStringLiteral("dictionaries");
    // A portable folder's copy of Qt's Turkish translation, looked at before the system's.
    static inline const QString kTranslationsFolderName = QStringLiteral("translations");
    // How many random characters follow temporaryPrefixOf() in the name of a replacement's temporary file.
    static constexpr int kTemporaryRandomLength = 6;

    explicit ProgramFolder(QString path);

    const QString& path() const { return path_; }
    QString diaryFile() const { return file(kDiaryFileName); }
    QString backupFile() const { return file(kBackupFileName); }
    QString replacedDiaryFile() const { return file(kReplacedDiaryFileName); }
    QString damagedDiaryFile() const { return file(kDamagedDiaryFileName); }
    QString copiesFolderNote() const { return file(kCopiesFolderNoteName); }
    QString introMovie() const { return file(kIntroMovieName); }
    QString creditsMovie() const { return file(kCreditsMovieName); }
    QString lockFile() const { return file(kLockFileName); }
    QString socketFile() const { return file(kSocketFileName); }
    QString programFile() const { return file(kProgramFileName); }
    QString dictionariesFolder() const { return file(kDictionariesFolderName); }
    QString translationsFolder() const { return file(kTranslationsFolderName); }

    // SQLite's rollback journal beside a database file, left behind by a crash inside a transaction.
    static QString journalOf(const QString& databaseFile);
    // Every file SQLite may keep beside a database file: the rollback journal, and the write-ahead log and its
    // index, should a connection ever open the file in that mode.
    static QStringList sqliteFilesBeside(const QString& databaseFile);
    // A safe replacement of `file` writes beside it a temporary file named this prefix followed by
    // kTemporaryRandomLength random characters.
    static QString temporaryPrefixOf(const QString& file);

    // True when `path`, followed through links and `..`, is one of the files the diary uses in this folder or
    // would become one once written: the diary and its backup with SQLite's files and the replacements' temporary
    // files beside them, the movies, the lock file, the program file, or anything in the dictionaries and
    // translations folders. Names in the folder are compared without regard to letter case.
    bool holds(const QString& path) const;

private:
    QString file(const QString& name) const;

    QString path_;
};
