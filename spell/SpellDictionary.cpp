// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellDictionary.h"

#include "Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <hunspell/hunspell.hxx>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace {
// Hunspell hands back the name as the .aff file writes it, so both spellings count, in upper or
// lower case.
bool isUtf8(const QString& encoding) {
    return encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Opens the file only to prove that it can be read; the QFile closes it again on return, before
// Hunspell opens it by path.
void requireReadable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(SpellDictionary::kUnreadable,
                      QStringLiteral("Sözlük dosyası okunamadı: %1 (%2)").arg(path, file.errorString()));
}
} // namespace

SpellDictionary::SpellDictionary(const DictionaryFiles& files) {
    // Hunspell reports a file it cannot open only on the standard error and goes on with an empty dictionary.
    requireReadable(files.affixes);
    requireReadable(files.words);
    hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(files.affixes).constData(),
                                           QFile::encodeName(files.words).constData());
    encoding_ = QString::fromStdString(hunspell_->get_dict_encoding());
    // A null converter_ is from here on the sign of UTF-8: encode and decode both branch on it.
    if (isUtf8(encoding_))
        return;
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(encoding_.toLatin1().constData(), &status);
    if (U_SUCCESS(status)) {
        // A character the encoding cannot hold stops the conversion rather than becoming a substitute.
        ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        // In the other direction an undecodable byte becomes a substitute character, so one odd
        // byte does not cost a whole suggestion.
        ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    }
    // One check covers all three calls, since ICU functions do nothing when handed a status that
    // has already failed.
    if (U_FAILURE(status)) {
        // A constructor that throws never gets its destructor run, so the converter must be closed
        // by hand here; hunspell_ frees itself.
        if (converter_)
            ucnv_close(converter_);
        throw Failure(kUnreadable,
                      QStringLiteral("Sözlüğün kodlaması tanınmıyor: %1 (%2)").arg(encoding_, files.affixes));
    }
}

SpellDictionary::~SpellDictionary() {
    if (converter_)
        ucnv_close(converter_);
}

// Both files must lie in the same folder, and earlier folders win. Only their existence is checked
// here; whether they can be read shows in the constructor.
std::optional<DictionaryFiles> SpellDictionary::find(const QStringList& folders, const QString& name) {
    for (const QString& folder : folders) {
        const QDir dir(folder);
        DictionaryFiles files{dir.filePath(name + QStringLiteral(".aff")), dir.filePath(name + QStringLiteral(".dic"))};
        if (QFileInfo(files.affixes).isFile() && QFileInfo(files.words).isFile())
            return files;
    }
    return std::nullopt;
}

// The mutex is not recursive: a thread that still holds one Access and asks for another here would
// wait for itself.
SpellDictionary::Access SpellDictionary::access() {
    return Access(*this, std::unique_lock(mutex_));
}

std::optional<SpellDictionary::Access> SpellDictionary::tryAccess() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return std::nullopt;
    return Access(*this, std::move(lock));
}

// The result lies in encoded_, one buffer reused for every word, so the caller must hold the lock
// and use it before the next call. After false its content is meaningless.
bool SpellDictionary::encode(QStringView word) {
    if (!converter_)
        return encodeUtf8(word);
    UErrorCode status = U_ZERO_ERROR;
    // ICU's macro adds room for ten more characters: a word of 5 units in a one-byte encoding gets
    // 15 bytes, and an empty word still gets a buffer.
    encoded_.resize(std::size_t(UCNV_GET_MAX_BYTES_FOR_STRING(word.size(), ucnv_getMaxCharSize(converter_))));
    const int32_t length = ucnv_fromUChars(converter_, encoded_.data(), int32_t(encoded_.size()),
                                           reinterpret_cast<const UChar*>(word.utf16()), int32_t(word.size()), &status);
    if (U_FAILURE(status))
        return false;
    encoded_.resize(std::size_t(length));
    return true;
}

bool SpellDictionary::encodeUtf8(QStringView word) {
    // Written out here rather than through QStringEncoder: a word is a handful of characters, and the encoder's set-up
    // for each of them cost a sixth of Hunspell's look-up.
    const qsizetype size = word.size();
    // Three bytes per UTF-16 unit is the worst case, so the loop writes without checking bounds.
    // "kuş" gets 9 bytes and uses 4; the resize at the end cuts the rest.
    encoded_.resize(std::size_t(size) * 3);
    char* out = encoded_.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = word[i].unicode();
        // For example ş (U+015F) takes the two-byte branch and becomes C5 9F.
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            // Two UTF-16 units give four bytes: no more room than they take.
            if (!QChar::isHighSurrogate(c) || i + 1 == size || !QChar::isLowSurrogate(word[i + 1].unicode()))
                return false;
            // The increment also consumes the low surrogate, so the loop goes on after the pair.
            // D83D DE00 gives U+1F600, written as F0 9F 98 80.
            const char32_t full = QChar::surrogateToUcs4(c, word[++i].unicode());
            *out++ = char(0xF0 | (full >> 18));
            *out++ = char(0x80 | ((full >> 12) & 0x3F));
            *out++ = char(0x80 | ((full >> 6) & 0x3F));
            *out++ = char(0x80 | (full & 0x3F));
        }
    }
    encoded_.resize(std::size_t(out - encoded_.data()));
    return true;
}

QString SpellDictionary::decode(const std::string& bytes) const {
    if (!converter_)
        return QString::fromStdString(bytes);
    QString text(qsizetype(bytes.size()) * 2 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter_, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.data(), int32_t(bytes.size()), &status);
    // Text that outgrows the buffer fails here too; the empty string makes suggest leave that
    // suggestion out.
    if (U_FAILURE(status))
        return QString();
    text.truncate(length);
    return text;
}

// The order matters: encode fills the buffer that Hunspell reads, and its false keeps a
// half-written word from being looked up.
bool SpellDictionary::Access::spell(QStringView word) {
    return dictionary_->encode(word) && dictionary_->hunspell_->spell(dictionary_->encoded_);
}

QStringList SpellDictionary::Access::suggest(QStringView word) {
    QStringList suggestions;
    if (!dictionary_->encode(word))
        return suggestions;
    for (const std::string& suggestion : dictionary_->hunspell_->suggest(dictionary_->encoded_)) {
        const QString text = dictionary_->decode(suggestion);
        if (!text.isEmpty())
            suggestions << text;
    }
    return suggestions;
}

// Bypasses encode and leaves encoded_ alone; the bytes reach Hunspell as they are.
bool SpellDictionary::Access::spellEncoded(const std::string& word) {
    return dictionary_->hunspell_->spell(word);
}
