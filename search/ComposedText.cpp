// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComposedText.h"

#include "Failure.h"
#include "TextCharacters.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {
void check(UErrorCode status) {
    if (U_FAILURE(status))
        throw Failure(
            int(status),
            QStringLiteral("Unicode tabloları kullanılamadı (%1).").arg(QString::fromLatin1(u_errorName(status))));
}
} // namespace

ComposedText ComposedText::of(const QString& original) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    check(status);
    ComposedText composed;
    qsizetype runStart = 0;
    // A character with a boundary before it never composes with what precedes it, so the text composes run by run.
    const auto composeRun = [&](qsizetype runEnd) {
        const icu::UnicodeString run(false, original.utf16() + runStart, int32_t(runEnd - runStart));
        const icu::UnicodeString result = nfc->normalize(run, status);
        check(status);
        composed.text.append(QStringView(result.getBuffer(), result.length()));
        composed.starts.insert(composed.starts.end(), std::size_t(result.length()), runStart);
        composed.ends.insert(composed.ends.end(), std::size_t(result.length()), runEnd);
        runStart = runEnd;
    };
    for (qsizetype i = 0; i < original.size();) {
        qsizetype length = 1;
        const char32_t c = TextCharacters::at(original, i, length);
        if (i > runStart && nfc->hasBoundaryBefore(UChar32(c)))
            composeRun(i);
        i += length;
    }
    if (runStart < original.size())
        composeRun(original.size());
    return composed;
}
