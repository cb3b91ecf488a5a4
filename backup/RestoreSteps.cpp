// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestoreSteps.h"

#include "DiaryFiles.h"
#include "DiaryDatabase.h"
#include "Failure.h"
#include "ProgramFolder.h"
#include "SyncSettings.h"

namespace RestoreSteps {
bool confirmed(Services& services, QWidget* parent, const QString& shownTime) {
    return services.messages.show(
               parent, {shownTime + QStringLiteral(" zamanlı yedeği yüklemek istediğinize eminmisiniz"),
                        QStringLiteral("Yedek Onayı"), MessageButtons::YesNo, MessageIcon::None}) == MessageAnswer::Yes;
}

bool passwordKnown(Services& services, QWidget* parent, const QString& copy) {
    // The restored diary opens only with the password of the copy's time.
    const std::optional<QString> password = services.messages.askPassword(
        parent, {QStringLiteral("Geri yüklenecek yedeğin şifresini yazın:"), QStringLiteral("Yedek Şifresi")});
    if (!password)
        return false;
    if (DiaryFiles::copyOpensWith(copy, *password))
        return true;
    services.messages.show(parent, {QStringLiteral("Yedeğin şifresi bu değil. Günlüğünüz olduğu gibi kaldı."),
                                    QStringLiteral("Yedek Şifresi"), MessageButtons::Ok, MessageIcon::Critical});
    return false;
}

bool syncFolderSet(const QString& programFolder, const DiaryKeyPtr& key) {
    if (!key)
        return false;
    try {
        return SyncSettings::read(DiaryDatabase::inFolder(programFolder), *key).isOn();
    } catch (const Failure&) {
        // A diary whose settings cannot be read is not known to sync: the box says nothing of it.
        return false;
    }
}

void tellDone(Services& services, QWidget* parent, bool syncFolderSet) {
    QString text = QStringLiteral("Yedekden geri yükleme işlemi başarıyla gerçekleşti") + QStringLiteral("\n\n") +
                   QStringLiteral("Yerine konan günlük, bir sonraki başarılı girişe kadar %1 adıyla saklanıyor.")
                       .arg(ProgramFolder::kReplacedDiaryFileName);
    if (syncFolderSet)
        text += QStringLiteral("\n\nEşitleme klasörü, öteki bilgisayarlardaki yazıları bu günlüğe yeniden getirecek.");
    services.messages.show(parent,
                           {text, QStringLiteral("Yedekleme Başarılı"), MessageButtons::Ok, MessageIcon::Information});
}
} // namespace RestoreSteps
