// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's draft: offered back after a login, put back after a lock, and kept before the screen goes.
#include "AnaEkran.h"

#include "DiaryDraft.h"
#include "DraftKeeper.h"
#include "Failure.h"

void AnaEkran::offerDraft() {
    const LockHold hold(session_);
    std::optional<Draft> text;
    try {
        text = draft_->stored();
    } catch (const Failure& failure) {
        showDraftUnopened(failure);
        return;
    }
    if (!text)
        return;
    const QString question = text->edit
                                 ? QStringLiteral("Kaydedilmemiş bir düzenlemeniz var (kayıt %1). Geri getirilsin mi?")
                                       .arg(text->edit->number)
                                 : QStringLiteral("Kaydedilmemiş bir yazınız var. Geri getirilsin mi?");
    if (showMessage({question, kApplicationTitle, MessageButtons::YesNo}) == MessageAnswer::Yes)
        putDraftBack(*text);
    else
        draft_->discard();
}

void AnaEkran::restoreDraft() {
    try {
        if (const std::optional<QByteArray> kept = session_.takeUnwrittenDraft()) {
            putDraftBack(DiaryDraft::openDraft(*session_.key(), *kept));
            draft_->writeKept(*kept);
            return;
        }
        if (const std::optional<Draft> text = draft_->stored())
            putDraftBack(*text);
    } catch (const Failure& failure) {
        showDraftUnopened(failure);
    }
}

void AnaEkran::showDraftUnopened(const Failure& failure) {
    // A box of its own: the status line right after the login says that the diary is ready.
    showMessage({QStringLiteral("Kaydedilmemiş yazı açılamadı: ") + failure.description(), kApplicationTitle,
                 MessageButtons::Ok, MessageIcon::Critical});
}

void AnaEkran::keepDraft() {
    draft_->keepNow();
}

bool AnaEkran::draftKeptForQuitting() {
    if (editUnsaved() &&
        showMessage({EntryEditing::kKeepUnsavedEdit, kApplicationTitle, MessageButtons::YesNo}) != MessageAnswer::Yes) {
        draft_->discard();
        return true;
    }
    if (draft_->keepNow())
        return true;
    if (showMessage({QStringLiteral("Yazdığınız taslak olarak kaydedilemedi. Çıkarsanız yazdığınız kaybolacak.\n"
                                    "Yazdığınız silinsin ve çıkılsın mı?"),
                     kApplicationTitle, MessageButtons::YesNo, MessageIcon::Critical}) != MessageAnswer::Yes)
        return false;
    draft_->discard();
    return true;
}
