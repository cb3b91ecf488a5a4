// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include "UserDiaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace {
// How many links a target that does not exist yet is followed through before it is taken as it is.
constexpr int kMostLinksFollowed = 40;

// Where writing `path` would write: the file a link names, with `..` and links resolved; a file that does not exist
// yet is named by its folder's canonical path and its own name. Empty when its folder does not exist.
QString whereWritten(const QString& path) {
    QFileInfo info(path);
    for (int links = 0; !info.exists() && info.isSymLink() && links < kMostLinksFollowed; ++links)
        info = QFileInfo(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
}

// The names directly in the folder that the diary uses.
QStringList ownNames() {
    QStringList names;
    for (const QString& database :
         {ProgramFolder::kDiaryFileName, ProgramFolder::kBackupFileName, ProgramFolder::kReplacedDiaryFileName})
        names << database << ProgramFolder::sqliteFilesBeside(database);
    names << ProgramFolder::kDamagedDiaryFileName << ProgramFolder::kCopiesFolderNoteName;
    names << ProgramFolder::kIntroMovieName << ProgramFolder::kCreditsMovieName << ProgramFolder::kLockFileName
          << ProgramFolder::kSocketFileName << ProgramFolder::kProgramFileName << ProgramFolder::kDictionariesFolderName
          << ProgramFolder::kTranslationsFolderName;
    return names;
}

// The folders in the program folder whose every file the diary may read.
const QStringList& ownFolderNames() {
    static const QStringList names = {ProgramFolder::kDictionariesFolderName, ProgramFolder::kTranslationsFolderName};
    return names;
}

bool isOwnName(const QString& name) {
    static const QStringList names = ownNames();
    static const QStringList temporaryPrefixes = {
        ProgramFolder::temporaryPrefixOf(ProgramFolder::kDiaryFileName),
        ProgramFolder::temporaryPrefixOf(ProgramFolder::kBackupFileName),
        ProgramFolder::temporaryPrefixOf(ProgramFolder::kReplacedDiaryFileName),
        ProgramFolder::temporaryPrefixOf(ProgramFolder::kDamagedDiaryFileName),
        ProgramFolder::temporaryPrefixOf(ProgramFolder::kCopiesFolderNoteName)};
    if (names.contains(name, Qt::CaseInsensitive))
        return true;
    return std::any_of(temporaryPrefixes.begin(), temporaryPrefixes.end(),
                       [&](const QString& prefix) { return name.startsWith(prefix, Qt::CaseInsensitive); });
}

// `relative` is a path inside the program folder, without `..`.
bool isOwnRelativePath(const QString& relative) {
    const qsizetype slash = relative.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return isOwnName(relative);
    return ownFolderNames().contains(relative.left(slash), Qt::CaseInsensitive);
}

bool isInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}
} // namespace

ProgramFolder::ProgramFolder(QString path)
    : path_(path)
    , share_(std::move(path)) {}

ProgramFolder::ProgramFolder(QString path, QString shareFolder)
    : path_(std::move(path))
    , share_(std::move(shareFolder)) {}

ProgramFolderChoice ProgramFolder::choose(const QString& programFileFolder, const DiaryUser& user) {
    const ProgramFolder portable(programFileFolder);
    struct stat status {};
    const bool holdsDiary = ::lstat(QFile::encodeName(portable.diaryFile()).constData(), &status) == 0;
    const QString share = QDir::cleanPath(QDir(programFileFolder).filePath(kShareFolderFromProgram));
    const QString emptyDiary = QDir(share).filePath(kDiaryTemplateName);
    if (holdsDiary || !QFileInfo(emptyDiary).isFile())
        return {portable, {}};
    const QString folder = user.diaryFolder();
    if (folder.isEmpty())
        return {std::nullopt, QStringLiteral("Ev klasörünüz bulunamadı (HOME tanımlı değil), Türvük günlüğünüzü "
                                             "nereye koyacağını bilemiyor. Hiçbir şey yazılmadı.")};
    if (std::optional<QString> refusal = UserDiaryFolder::prepare(folder, emptyDiary, user.id))
        return {std::nullopt, std::move(*refusal)};
    return {ProgramFolder(folder, share), {}};
}

QString ProgramFolder::file(const QString& name) const {
    return QDir(path_).filePath(name);
}

QString ProgramFolder::shared(const QString& name) const {
    return QDir(share_).filePath(name);
}

QString ProgramFolder::journalOf(const QString& databaseFile) {
    return databaseFile + QStringLiteral("-journal");
}

QStringList ProgramFolder::sqliteFilesBeside(const QString& databaseFile) {
    return {journalOf(databaseFile), databaseFile + QStringLiteral("-wal"), databaseFile + QStringLiteral("-shm")};
}

QString ProgramFolder::temporaryPrefixOf(const QString& file) {
    return file + QStringLiteral(".tmp-");
}

bool ProgramFolder::holds(const QString& path) const {
    const QString target = whereWritten(path);
    const QString folder = QFileInfo(path_).canonicalFilePath();
    if (target.isEmpty() || folder.isEmpty())
        return false;
    if (isInside(target, folder) && isOwnRelativePath(QDir(folder).relativeFilePath(target)))
        return true;
    // Every file of an installed program's share folder is the program's.
    const QString share = QFileInfo(share_).canonicalFilePath();
    if (!isPortable() && !share.isEmpty() && (target == share || isInside(target, share)))
        return true;
    // One of the folder's own files may itself be a link to a file elsewhere (a diary kept on another disk).
    static const QStringList names = ownNames();
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        const QString own = QFileInfo(QDir(folder).filePath(name)).canonicalFilePath();
        return !own.isEmpty() && (target == own || isInside(target, own));
    });
}
