// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncTelling.h"

#include "SyncFolderFiles.h"

#include <QDir>

namespace {
// True when `now` begins a state that `before` did not hold; `before` takes the new state.
bool begins(bool& before, bool now) {
    return !std::exchange(before, now) && now;
}

// The files set aside, sorted: first those never read on purpose, then those that did not open.
std::pair<QStringList, QStringList> byKind(const QStringList& setAside) {
    // Read and not opened is only a file under a sync file's name, with no reason given; a stranger's name is never
    // read.
    const auto neverRead = [](const QString& name) {
        for (const QString& reason :
             {SyncFolderFiles::kNotRegular, SyncFolderFiles::kTooLarge, SyncFolderFiles::kNotFolder})
            if (name.endsWith(QStringLiteral(" (%1)").arg(reason)))
                return true;
        return !SyncFormat::parseFileName(name.section(u'/', -1));
    };
    std::pair<QStringList, QStringList> kinds;
    for (const QString& name : setAside)
        (neverRead(name) ? kinds.first : kinds.second) << name;
    kinds.first.sort();
    kinds.second.sort();
    return kinds;
}

QString counts(const SyncOutcome& outcome) {
    QStringList parts;
    if (outcome.received > 0)
        parts << QStringLiteral("%1 kayıt geldi").arg(outcome.received);
    if (outcome.deleted > 0)
        parts << QStringLiteral("%1 kayıt silindi").arg(outcome.deleted);
    if (outcome.edited > 0)
        parts << QStringLiteral("%1 düzeltme geldi").arg(outcome.edited);
    return parts.isEmpty() ? QString() : QStringLiteral("Eşitleme: ") + parts.join(QStringLiteral(", ")) + u'.';
}

// Told once, by the pass that took up the other computer's recovery key.
QString recoveryKeyLost(SyncRecovery::Lost lost) {
    switch (lost) {
    case SyncRecovery::Lost::None:
        return {};
    case SyncRecovery::Lost::MadeHere:
        return QStringLiteral("Eşitleme: başka bir bilgisayarda daha yeni bir kurtarma anahtarı oluşturuldu; bu "
                              "bilgisayarda gösterilen kurtarma anahtarı artık günlüğü açmıyor. O bilgisayarda "
                              "gösterilen anahtarı saklayın ya da \"Kurtarma anahtarı...\" komutuyla yeni bir tane "
                              "oluşturun.");
    case SyncRecovery::Lost::HadAtJoin:
        return QStringLiteral("Eşitleme: bu günlük artık öteki bilgisayarda gösterilen kurtarma anahtarıyla açılıyor; "
                              "bu bilgisayarda daha önce gösterilen kurtarma anahtarı artık günlüğü açmıyor.");
    }
    return {};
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
    if (outcome.forked > 0)
        lines << QStringLiteral("Eşitleme: %1 yazı iki bilgisayarda aynı zamanda düzeltilmiş; hiçbiri kaybolmadı: "
                                "her bilgisayar aynı hâlini gösteriyor, öteki hâli yazının geçmişinde.")
                     .arg(outcome.forked);
    if (!outcome.keptAsNew.isEmpty())
        lines << QStringLiteral("Eşitleme: bu bilgisayarda düzeltilen %1 yazı başka bir bilgisayarda silinmiş; "
                                "düzeltilen hâli yeni bir kayıt olarak saklandı: %2.")
                     .arg(outcome.keptAsNew.size())
                     .arg(outcome.keptAsNew.join(QStringLiteral(", ")));
    QStringList setAside = outcome.setAside;
    setAside.sort();
    if (setAside != std::exchange(setAside_, setAside) && !setAside.isEmpty())
        lines << QStringLiteral("Eşitleme: ") + setAsideCounts(setAside);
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
    if (const QString said = recoveryKeyLost(outcome.recoveryKeyLost); !said.isEmpty())
        lines << said;
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u' ');
}

std::optional<QString> SyncTelling::afterFailure(const QString& description) {
    if (std::exchange(failure_, description) == description)
        return std::nullopt;
    return QStringLiteral("Eşitleme yapılamadı: ") + description;
}

QString SyncTelling::setAsideCounts(const QStringList& setAside) {
    const auto [neverRead, notOpened] = byKind(setAside);
    QStringList parts;
    if (!neverRead.isEmpty())
        parts << QStringLiteral("%1 dosya okunmadan bir kenara kondu").arg(neverRead.size());
    if (!notOpened.isEmpty())
        parts << QStringLiteral("%1 dosya açılamadı, sonraki eşitlemede yeniden denenecek").arg(notOpened.size());
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("; ")) + u'.';
}

QString SyncTelling::setAsideNames(const QStringList& setAside) {
    const auto [neverRead, notOpened] = byKind(setAside);
    QStringList lines;
    if (!neverRead.isEmpty())
        lines << QStringLiteral("Okunmadan bir kenara kondu:") << neverRead;
    if (!notOpened.isEmpty())
        lines << QStringLiteral("Açılamadı, sonraki eşitlemede yeniden denenecek:") << notOpened;
    return lines.join(u'\n');
}
