// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestoreSteps.h"

#include "DiaryFiles.h"
#include "DiaryDatabase.h"
#include "Failure.h"
#include "ProgramFolder.h"
#include "RestoreLoss.h"
#include "SyncRestore.h"
#include "SyncSettings.h"

namespace {
// What the restore of `copy` takes out of the diary, as the confirmation says it.
QString lossOf(const QString& programFolder, const QString& copy) {
    qint64 leaving = 0;
    qint64 editsLeaving = 0;
    try {
        const QString diary = ProgramFolder(programFolder).diaryFile();
        leaving = RestoreLoss::entriesLeaving(diary, copy);
        editsLeaving = RestoreLoss::editsLeaving(diary, copy);
    } catch (const Failure& failure) {
        return QStringLiteral("Yedekteki kayıtlar okunamadı (%1): yedekten sonra eklenen kayıtlar günlükten çıkabilir.")
            .arg(failure.description());
    }
    QString loss = leaving == 0 ? QStringLiteral("Yedekten sonra eklenen kayıt yok: günlükten kayıt çıkmayacak.")
                                : QStringLiteral("Yedekten sonra eklenen %1 kayıt günlükten çıkacak.").arg(leaving);
    if (editsLeaving > 0)
        loss += QStringLiteral(" Yedekten sonra düzeltilen %1 kayıt yedekteki hâline dönecek.").arg(editsLeaving);
    return loss;
}
} // namespace

namespace RestoreSteps {
namespace {
bool askedRestore(Services& services, QWidget* parent, const QString& shownTime, const QString& consequences) {
    const QString text = shownTime + QStringLiteral(" zamanlı yedeği yüklemek istediğinize eminmisiniz") +
                         QStringLiteral("\n\n") + consequences;
    return services.messages.show(parent, {text, QStringLiteral("Yedek Onayı"), MessageButtons::YesNo,
                                           MessageIcon::None}) == MessageAnswer::Yes;
}
} // namespace

bool confirmed(Services& services, QWidget* parent, const QString& shownTime, const QString& programFolder,
               const QString& copy) {
    return askedRestore(services, parent, shownTime,
                        lossOf(programFolder, copy) + QLatin1Char(' ') +
                            QStringLiteral("Yerine konan günlük, bir sonraki başarılı girişe kadar %1 adıyla saklanır.")
                                .arg(ProgramFolder::kReplacedDiaryFileName));
}

bool confirmedOverDamaged(Services& services, QWidget* parent, const QString& shownTime) {
    return askedRestore(services, parent, shownTime,
                        QStringLiteral("Bozuk günlük dosyası olduğu gibi %1 adıyla saklanır.")
                            .arg(ProgramFolder::kDamagedDiaryFileName));
}

DiaryKeyPtr copyKey(Services& services, QWidget* parent, const QString& copy) {
    // The restored diary opens only with the password of the copy's time.
    const std::optional<QString> password = services.messages.askPassword(
        parent, {QStringLiteral("Geri yüklenecek yedeğin şifresini yazın:"), QStringLiteral("Yedek Şifresi")});
    if (!password)
        return nullptr;
    if (DiaryKeyPtr key = DiaryFiles::keyOfCopy(copy, *password))
        return key;
    services.messages.show(parent, {QStringLiteral("Yedeğin şifresi bu değil. Günlüğünüz olduğu gibi kaldı."),
                                    QStringLiteral("Yedek Şifresi"), MessageButtons::Ok, MessageIcon::Critical});
    return nullptr;
}

namespace {
// The sync settings of the diary at `diary`, open with `key`; none when they cannot be read.
std::optional<SyncSettings> syncSettingsOf(const QString& diary, const DiaryKey& key) {
    try {
        return SyncSettings::read(DiaryDatabase(diary), key);
    } catch (const Failure&) {
        // A diary whose settings cannot be read is not known to sync.
        return std::nullopt;
    }
}

SyncRestore::HeldKeys syncKeysOf(const QString& diary, const DiaryKeyPtr& key) {
    try {
        return SyncRestore::keysOf(diary, key);
    } catch (const Failure&) {
        // A damaged diary is what a restore is for; it has no keys to give.
        return {};
    }
}

// The restored copy of the diary goes on syncing as the replaced one did on this computer, through its folder and
// under its name. The copy may know no folder (taken before sync was turned on, or while it was off), an older one,
// or another computer's folder and name (taken there).
void keepSyncing(const QString& restored, const DiaryKey& copyKey, const std::optional<SyncSettings>& replaced) {
    if (!replaced || !replaced->isOn())
        return;
    try {
        replaced->write(DiaryDatabase(restored), copyKey);
    } catch (const Failure&) {
        // The restore stands; sync can be turned on again on its screen.
    }
}

// Hands the replaced diary's keys and sync settings to the restored copy at `restored`, before it is renamed into
// place: a power cut then leaves the replaced diary in place, or the restored one with them, never the restored one
// without the keys while the next login lets go of the only diary that held them.
void handOver(const QString& restored, const DiaryKey& copyKey, const SyncRestore::HeldKeys& keys,
              const std::optional<SyncSettings>& replacedSettings) {
    bool sameDiary = false;
    try {
        sameDiary = SyncRestore::handOver(restored, copyKey, keys);
    } catch (const Failure&) {
        // The restore itself goes on and stands; without the later keys the folder's files written under them wait
        // until another computer names those keys.
    }
    if (sameDiary)
        keepSyncing(restored, copyKey, replacedSettings);
}
} // namespace

bool replaceDiary(const QString& programFolder, const QString& copy, const DiaryKeyPtr& sessionKey,
                  const DiaryKey& copyKey) {
    const QString diary = ProgramFolder(programFolder).diaryFile();
    const std::optional<SyncSettings> replacedSettings = sessionKey ? syncSettingsOf(diary, *sessionKey) : std::nullopt;
    const SyncRestore::HeldKeys keys = syncKeysOf(diary, sessionKey);
    DiaryFiles::keepDiaryBeforeRestore(programFolder);
    DiaryFiles::restoreFrom(programFolder, copy,
                            [&](const QString& restored) { handOver(restored, copyKey, keys, replacedSettings); });
    const std::optional<SyncSettings> restored = syncSettingsOf(diary, copyKey);
    return restored && restored->isOn();
}

namespace {
void tell(Services& services, QWidget* parent, const QString& kept, bool syncFolderSet) {
    QString text = QStringLiteral("Yedekden geri yükleme işlemi başarıyla gerçekleşti") + QStringLiteral("\n\n") + kept;
    if (syncFolderSet)
        text += QStringLiteral("\n\nEşitleme klasörü, öteki bilgisayarlardaki yazıları bu günlüğe yeniden getirecek.");
    services.messages.show(parent,
                           {text, QStringLiteral("Yedekleme Başarılı"), MessageButtons::Ok, MessageIcon::Information});
}
} // namespace

void tellDone(Services& services, QWidget* parent, bool syncFolderSet) {
    tell(services, parent,
         QStringLiteral("Yerine konan günlük, bir sonraki başarılı girişe kadar %1 adıyla saklanıyor.")
             .arg(ProgramFolder::kReplacedDiaryFileName),
         syncFolderSet);
}

bool replaceDamagedDiary(const QString& programFolder, const QString& copy, const DiaryKey& copyKey) {
    DiaryFiles::keepDamagedDiary(programFolder);
    DiaryFiles::restoreFrom(programFolder, copy);
    const std::optional<SyncSettings> restored = syncSettingsOf(ProgramFolder(programFolder).diaryFile(), copyKey);
    return restored && restored->isOn();
}

void tellDamagedReplaced(Services& services, QWidget* parent, bool syncFolderSet) {
    tell(services, parent,
         QStringLiteral("Bozuk günlük dosyası, olduğu gibi %1 adıyla saklanıyor.")
             .arg(ProgramFolder::kDamagedDiaryFileName),
         syncFolderSet);
}
} // namespace RestoreSteps
