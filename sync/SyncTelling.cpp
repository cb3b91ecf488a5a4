// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncTelling.h"

#include <QDir>

namespace {
// True when `now` begins a state that `before` did not hold; `before` takes the new state.
bool begins(bool& before, bool now) {
    return !std::exchange(before, now) && now;
}

QString counts(const SyncOutcome& outcome) {
    QStringList parts;
    if (outcome.received > 0)
        parts << QStringLiteral("%1 kayıt geldi").arg(outcome.received);
    if (outcome.deleted > 0)
        parts << QStringLiteral("%1 kayıt silindi").arg(outcome.deleted);
    return parts.isEmpty() ? QString() : QStringLiteral("Eşitleme: ") + parts.join(QStringLiteral(", ")) + u'.';
}
} // namespace

std::optional<QString> SyncTelling::after(const SyncOutcome& outcome, const QString& folder) {
    failure_.clear();
    if (outcome.folderMissing) {
        if (!begins(folderMissing_, true))
            return std::nullopt;
        return QStringLiteral("Eşitleme klasörü bulunamadı (takılı değil mi?); takılınca eşitleme sürecek, hiçbir şey "
                              "silinmedi: ") +
               QDir::toNativeSeparators(folder);
    }
    folderMissing_ = false;
    QStringList lines;
    if (const QString said = counts(outcome); !said.isEmpty())
        lines << said;
    QStringList setAside = outcome.setAside;
    setAside.sort();
    if (setAside != std::exchange(setAside_, setAside) && !setAside.isEmpty())
        lines << QStringLiteral("Eşitleme: %1 dosya açılamadı, sonraki eşitlemede yeniden denenecek.")
                     .arg(setAside.size());
    if (outcome.keptHere != std::exchange(keptHere_, outcome.keptHere) && !outcome.keptHere.isEmpty())
        lines << QStringLiteral("Eşitleme: tarihi ya da saati kaydedilen biçimde olmayan %1 yazı yalnızca bu "
                                "bilgisayarda kalıyor, öteki bilgisayarlara gönderilmedi: %2.")
                     .arg(outcome.keptHere.size())
                     .arg(outcome.keptHere.join(QStringLiteral(", ")));
    if (begins(newerFormat_, outcome.newerFormat))
        lines << QStringLiteral("Eşitleme klasöründe bu sürümün okuyamadığı yeni biçimde dosyalar var: programın yeni "
                                "sürümü onları okur.");
    if (begins(passwordChanged_, outcome.passwordChangedElsewhere))
        lines << QStringLiteral("Günlüğün şifresi başka bir bilgisayarda değiştirildi: bir sonraki girişte yeni şifre "
                                "sorulacak.");
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u' ');
}

std::optional<QString> SyncTelling::afterFailure(const QString& description) {
    if (std::exchange(failure_, description) == description)
        return std::nullopt;
    return QStringLiteral("Eşitleme yapılamadı: ") + description;
}
