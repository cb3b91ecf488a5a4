// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordStrength.h"

#include "Vault.h"

#include <QScopeGuard>
#include <zxcvbn.h>

namespace {
// Words of the program itself, which a password is no better for holding.
const char* kProgramWords[] = {"turvuk", "türvük", "korvanis", "gunluk", "günlük", nullptr};

// A word or a run of neighbouring keys shorter than this is in most passwords by chance (a lone "1" read as "l", the
// keys "fre" of "Şifre"): it says nothing worth telling.
constexpr int kShortestPartTold = 4;

qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++count;
    return count;
}

// What one part of the password that zxcvbn recognised says of it; empty for a part it only counted.
QString reasonOf(const ZxcMatch_t& match, qsizetype passwordBytes) {
    if (match.Type & MULTIPLE_MATCH)
        return QStringLiteral("tekrarlanan bir kalıp (aaa, abcabc gibi)");
    switch (match.Type) {
    case DICTIONARY_MATCH:
    case DICT_LEET_MATCH:
        if (match.Begin == 0 && match.Length >= passwordBytes)
            return QStringLiteral("sık kullanılan bir şifre");
        return match.Length >= kShortestPartTold ? QStringLiteral("sık kullanılan bir sözcük içeriyor") : QString();
    case USER_MATCH:
    case USER_LEET_MATCH:
        return QStringLiteral("programın adını içeriyor");
    case REPEATS_MATCH:
        return QStringLiteral("tekrarlanan bir kalıp (aaa, abcabc gibi)");
    case SEQUENCE_MATCH:
        return QStringLiteral("sıralı karakterler (abc, 123 gibi)");
    case SPATIAL_MATCH:
        return match.Length >= kShortestPartTold ? QStringLiteral("klavyede yan yana tuşlar (qwerty gibi)") : QString();
    case DATE_MATCH:
        return QStringLiteral("bir tarih");
    case YEAR_MATCH:
        return QStringLiteral("bir yıl");
    default:
        return {};
    }
}
} // namespace

QStringList PasswordStrength::weaknesses(const QString& password) {
    QByteArray utf8 = password.toUtf8();
    ZxcMatch_t* matches = nullptr;
    const auto cleanUp = qScopeGuard([&] {
        ZxcvbnFreeInfo(matches);
        Vault::wipe(utf8.data(), std::size_t(utf8.size()));
    });
    // zxcvbn reads up to the first NUL; a NUL typed in the password counts as one more rare character instead.
    utf8.replace('\0', '\x01');
    const double bits = ZxcvbnMatch(utf8.constData(), kProgramWords, &matches);
    const qsizetype length = characterCount(password);
    if (bits >= kFairEntropyBits && length >= kFairLength)
        return {};
    QStringList reasons;
    if (length < kFairLength)
        reasons << QStringLiteral("yalnızca %1 karakter").arg(length);
    for (const ZxcMatch_t* match = matches; match; match = match->Next) {
        const QString reason = reasonOf(*match, utf8.size());
        if (!reason.isEmpty() && !reasons.contains(reason))
            reasons << reason;
    }
    if (reasons.isEmpty())
        reasons << QStringLiteral("kolay tahmin edilebilir");
    return reasons;
}
