// SPDX-License-Identifier: GPL-3.0-or-later
// Where the diary lives, and the names of every file the diary keeps there: the one place those names are written.
#pragma once

#include "DiaryUser.h"

#include <QString>
#include <QStringList>

#include <optional>

struct ProgramFolderChoice;

// Where the diary lives. Portable, the program, its database, the backup, the movies and the lock file lie together
// in one folder, the folder of the program file. Installed, the diary and every file written beside it (the backup,
// the lock file...) lie in the user's own folder, and the program's read-only files (the movies) in the package's
// share folder.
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
    // The empty diary the package ships in its share folder, copied into a user's folder at the first start.
    static inline const QString kDiaryTemplateName = QStringLiteral("empty-diary.mdb");
    // The package's share folder, relative to the folder of the program file.
    static inline const QString kShareFolderFromProgram = QStringLiteral("../share/turvuk");
    // The user's diary folder of the installed program, under XDG_DATA_HOME.
    static inline const QString kUserFolderName = QStringLiteral("turvuk");
    // How many random characters follow temporaryPrefixOf() in the name of a replacement's temporary file.
    static constexpr int kTemporaryRandomLength = 6;

    // A portable folder: the diary and the read-only files lie together in `path`.
    explicit ProgramFolder(QString path);
    // An installed program: the diary in `path`, the read-only files in `shareFolder`.
    ProgramFolder(QString path, QString shareFolder);

    // Where this start keeps its diary. The folder of the program file when it holds DATA.MDB (portable, as always);
    // otherwise, when the package's share folder beside it holds the empty diary, the user's folder under
    // XDG_DATA_HOME (installed), made and laid with the empty diary at the first start; with neither, the folder of
    // the program file all the same, whose missing diary the store reports. A user's folder that is a link, not a
    // folder, someone else's or not writable gives no folder, only the message that says so, and nothing is written.
    static ProgramFolderChoice choose(const QString& programFileFolder, const DiaryUser& user);

    // The folder of the diary and of every file written beside it.
    const QString& path() const { return path_; }
    // The folder of the program's read-only files: the movies, a portable folder's dictionaries and translations.
    const QString& shareFolder() const { return share_; }
    bool isPortable() const { return path_ == share_; }
    QString diaryFile() const { return file(kDiaryFileName); }
    QString backupFile() const { return file(kBackupFileName); }
    QString replacedDiaryFile() const { return file(kReplacedDiaryFileName); }
    QString damagedDiaryFile() const { return file(kDamagedDiaryFileName); }
    QString copiesFolderNote() const { return file(kCopiesFolderNoteName); }
    QString introMovie() const { return shared(kIntroMovieName); }
    QString creditsMovie() const { return shared(kCreditsMovieName); }
    QString lockFile() const { return file(kLockFileName); }
    QString socketFile() const { return file(kSocketFileName); }
    QString programFile() const { return file(kProgramFileName); }
    QString dictionariesFolder() const { return shared(kDictionariesFolderName); }
    QString translationsFolder() const { return shared(kTranslationsFolderName); }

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
    // translations folders, or anything in an installed program's share folder. Names in the folder are compared
    // without regard to letter case.
    bool holds(const QString& path) const;

private:
    QString file(const QString& name) const;
    QString shared(const QString& name) const;

    QString path_;
    QString share_;
};

// The folder this start keeps its diary in, or, when there is none, the message that tells the user why.
struct ProgramFolderChoice {
    std::optional<ProgramFolder> folder;
    QString refusal;
};
