// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellDictionary.h"

#include "Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <hunspell/hunspell.hxx>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace {
bool isUtf8(const QString& encoding) {
    return encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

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
    if (isUtf8(encoding_))
        return;
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(encoding_.toLatin1().constData(), &status);
    if (U_SUCCESS(status)) {
        // A character the encoding cannot hold stops the conversion rather than becoming a substitute.
        ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    }
    if (U_FAILURE(status)) {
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

std::optional<DictionaryFiles> SpellDictionary::find(const QStringList& folders, const QString& name) {
    for (const QString& folder : folders) {
        const QDir dir(folder);
        DictionaryFiles files{dir.filePath(name + QStringLiteral(".aff")), dir.filePath(name + QStringLiteral(".dic"))};
        if (QFileInfo(files.affixes).isFile() && QFileInfo(files.words).isFile())
            return files;
    }
    return std::nullopt;
}

SpellDictionary::Access SpellDictionary::access() {
    return Access(*this, std::unique_lock(mutex_));
}

std::optional<SpellDictionary::Access> SpellDictionary::tryAccess() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return std::nullopt;
    return Access(*this, std::move(lock));
}

bool SpellDictionary::encode(QStringView word) {
    if (!converter_) {
        QStringEncoder toUtf8(QStringEncoder::Utf8);
        encoded_.resize(std::size_t(toUtf8.requiredSpace(word.size())));
        char* end = toUtf8.appendToBuffer(encoded_.data(), word);
        encoded_.resize(std::size_t(end - encoded_.data()));
        return !toUtf8.hasError();
    }
    UErrorCode status = U_ZERO_ERROR;
    encoded_.resize(std::size_t(UCNV_GET_MAX_BYTES_FOR_STRING(word.size(), ucnv_getMaxCharSize(converter_))));
    const int32_t length = ucnv_fromUChars(converter_, encoded_.data(), int32_t(encoded_.size()),
                                           reinterpret_cast<const UChar*>(word.utf16()), int32_t(word.size()), &status);
    if (U_FAILURE(status))
        return false;
    encoded_.resize(std::size_t(length));
    return true;
}

QString SpellDictionary::decode(const std::string& bytes) const {
    if (!converter_)
        return QString::fromStdString(bytes);
    QString text(qsizetype(bytes.size()) * 2 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter_, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.data(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString();
    text.truncate(length);
    return text;
}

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

bool SpellDictionary::Access::spellEncoded(const std::string& word) {
    return dictionary_->hunspell_->spell(word);
}
