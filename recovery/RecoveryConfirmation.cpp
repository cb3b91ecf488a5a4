// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryConfirmation.h"

#include "DiaryRecovery.h"
#include "DiarySettings.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"

namespace {
// The generation of the confirmed key, so that a newer key made here or on a synced computer asks again.
const QString kConfirmedGeneration = QStringLiteral("KurtarmaOnayliNesil");
const QString kLastReminded = QStringLiteral("KurtarmaHatirlatmaGunu");

std::optional<qint64> currentGeneration(const QString& diaryPath, const DiaryKey& key) {
    const std::optional<RecoveryPublicKey> kept =
        DiaryRecovery::readPublicKey(SqliteConnection(diaryPath, SqliteConnection::Mode::ReadOnly), key);
    if (!kept)
        return std::nullopt;
    return kept->generation;
}
} // namespace

namespace RecoveryConfirmation {
QString reminder() {
    return QStringLiteral("Bu günlüğün onaylanmış bir kurtarma anahtarı yok: şifrenizi unutursanız günlüğünüz "
                          "açılamaz. Araçlar menüsündeki \"Kurtarma anahtarı...\" komutuyla bir tane oluşturun.");
}

QString confirmedNotice() {
    return QStringLiteral("Kurtarma anahtarınız onaylandı.");
}

void keep(const QString& diaryPath, const DiaryKey& key) {
    const std::optional<qint64> generation = currentGeneration(diaryPath, key);
    if (!generation)
        throw Failure(FailureNumber::kNoRecoveryKey, QStringLiteral("Günlükte kurtarma anahtarı bulunamadı."));
    DiarySettings::write(DiaryDatabase(diaryPath), key, kConfirmedGeneration, QString::number(*generation));
}

bool isConfirmed(const QString& diaryPath, const DiaryKey& key) {
    const std::optional<qint64> generation = currentGeneration(diaryPath, key);
    if (!generation)
        return false;
    // A confirmation that does not open is no confirmation: the reminder comes.
    const std::optional<QString> confirmed =
        DiarySettings::readOrNote(DiaryDatabase(diaryPath), key, kConfirmedGeneration, nullptr);
    return confirmed == QString::number(*generation);
}

std::optional<QString> dueReminder(const QString& diaryPath, const DiaryKey& key, const QDate& today) {
    if (isConfirmed(diaryPath, key))
        return std::nullopt;
    const DiaryDatabase database(diaryPath);
    const QString day = today.toString(Qt::ISODate);
    if (DiarySettings::readOrNote(database, key, kLastReminded, nullptr) == day)
        return std::nullopt;
    DiarySettings::write(database, key, kLastReminded, day);
    return reminder();
}
} // namespace RecoveryConfirmation
