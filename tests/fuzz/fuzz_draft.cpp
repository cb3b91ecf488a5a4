// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as the draft row of DATA.MDB (as anyone who can write the file may leave it) and
// as the text typed. The row opens or is refused with a Failure; the typed text comes back exactly.
#include "DiaryDraft.h"
#include "Failure.h"
#include "FuzzSupport.h"
#include "OlderSeals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder;
    static const DiaryDatabase diary = folder.emptyDiary();
    // The key the older-form seeds were sealed under, so that the reading of that form is reached too.
    static const DiaryKeyPtr key = OlderSeals::key();
    const QByteArray bytes = bytesOf(data, size);

    diary.writeSealedDraft(bytes);
    try {
        DiaryDraft::read(diary, *key);
    } catch (const Failure& failure) {
        require(failure.number() == Vault::kDamagedText, "a draft row refused for another reason than damage");
    }

    const QString typed = QString::fromUtf8(bytes);
    DiaryDraft::write(diary, *key, typed);
    require(DiaryDraft::read(diary, *key) == typed, "the draft does not give back what was typed");
    return 0;
}
