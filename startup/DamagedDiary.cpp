// SPDX-License-Identifier: GPL-3.0-or-later
#include "DamagedDiary.h"

#include "DiaryText.h"
#include "Failure.h"
#include "RescueCopies.h"
#include "RestoreSteps.h"
#include "WaitingWork.h"

#include <memory>
#include <vector>

namespace {
const QString kTitle = QStringLiteral("Günlük Dosyası Bozuk");
// A folder of copies on a share whose server has gone is not waited for longer than this.
constexpr int kLongestLookMs = 15000;

struct Offer {
    QString name;
    RescueCopy copy;
};

QString shown(const QDateTime& moment) {
    return DiaryText::date(moment) + QStringLiteral(" ") + moment.toString(QStringLiteral("HH:mm"));
}

// The whole copies there are, the newest automatic one first; looked for off the window's thread.
std::vector<Offer> findOffers(Services& services, QWidget* parent) {
    auto found = std::make_shared<std::vector<Offer>>();
    const bool done = runWhileWaitingAtMost(parent, QStringLiteral("Yedekler denetleniyor..."), kLongestLookMs,
                                            [found, folder = services.programFolder] {
                                                if (auto copy = RescueCopies::newestAutomatic(folder))
                                                    found->push_back({QStringLiteral("En yeni otomatik yedek"), *copy});
                                                if (auto copy = RescueCopies::backupFile(folder))
                                                    found->push_back({QStringLiteral("data.zrv"), *copy});
                                            });
    return done ? *found : std::vector<Offer>{};
}

// SQLite's findings end with a full stop of their own; the sentence around them has its own.
QString withoutFullStop(QString reason) {
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

QString damageText(const QString& reason, const std::vector<Offer>& offers) {
    QString text = QStringLiteral("Günlük dosyanız (DATA.MDB) bozulmuş: %1.\n"
                                  "Bu bir şifre hatası değil; dosyanın kendisi zarar görmüş.")
                       .arg(withoutFullStop(reason));
    if (offers.empty())
        return text + QStringLiteral("\n\nGeri yüklenebilecek sağlam bir yedek bulunamadı. Dosyaya dokunulmadı.");
    text += QStringLiteral("\n\nGeri yüklenebilecek sağlam yedekler:");
    for (const Offer& offer : offers)
        text += QStringLiteral("\n%1: %2, %3 kayıt").arg(offer.name, shown(offer.copy.moment)).arg(offer.copy.entries);
    return text;
}

// The restore of one copy, asked as every restore asks; true when it took the damaged diary's place.
bool restore(Services& services, QWidget* parent, const Offer& offer) {
    if (!RestoreSteps::confirmedOverDamaged(services, parent, shown(offer.copy.moment)))
        return false;
    try {
        const RestoreSteps::CopyOpening opening = RestoreSteps::copyKey(services, parent, offer.copy.path);
        if (!opening.key)
            return false;
        const bool syncing = RestoreSteps::replaceDamagedDiary(services.programFolder, offer.copy.path, *opening.key,
                                                               opening.newPassword);
        RestoreSteps::tellDamagedReplaced(services, parent, syncing);
        return true;
    } catch (const Failure& failure) {
        services.messages.show(parent, {QStringLiteral("Yedek geri yüklenemedi: %1\nGünlük dosyanız olduğu gibi kaldı.")
                                            .arg(failure.description()),
                                        kTitle, MessageButtons::Ok, MessageIcon::Critical});
        return false;
    }
}
} // namespace

bool DamagedDiary::tellAndOffer(Services& services, QWidget* parent, const QString& reason) {
    const std::vector<Offer> offers = findOffers(services, parent);
    services.messages.show(parent, {damageText(reason, offers), kTitle, MessageButtons::Ok, MessageIcon::Critical});
    for (const Offer& offer : offers)
        if (restore(services, parent, offer))
            return true;
    return false;
}
