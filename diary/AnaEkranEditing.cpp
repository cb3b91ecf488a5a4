// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's editing of a stored entry: started by "Düzenle" or by typing into a shown entry, saved by
// "Kaydet", and kept by the draft as the edit of its entry.
#include "AnaEkran.h"

#include "ClockFields.h"
#include "DiaryDraft.h"
#include "DiaryText.h"
#include "DraftKeeper.h"
#include "EntryTextArea.h"
#include "Failure.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>

void AnaEkran::startEditing() {
    if (!reading_ || ui_.Command1->isEnabled())
        return;
    const EntryOnScreen entry = *reading_;
    beginEditing(entry, entry.text, 0, entry.date, entry.time);
}

QString AnaEkran::editingUnavailableReason() const {
    if (editing_)
        return QStringLiteral("kayıt zaten düzenleniyor");
    if (!reading_)
        return QStringLiteral("gösterilen bir kayıt yok");
    return QString();
}

std::optional<qint64> AnaEkran::entryInSight() const {
    if (editing_)
        return editing_->number;
    if (reading_)
        return reading_->number;
    return std::nullopt;
}

void AnaEkran::beginEditing(EntryOnScreen entry, const QString& text, int caret, const QString& date,
                            const QString& time) {
    reading_.reset();
    editing_ = std::move(entry);
    placeText(text);
    QTextCursor cursor = ui_.YaziAlani->textCursor();
    cursor.setPosition(std::clamp(caret, 0, ui_.YaziAlani->document()->characterCount() - 1));
    ui_.YaziAlani->setTextCursor(cursor);
    // The entry keeps its own date and time unless the user changes them: the clock does not move them.
    clockFields_->stand();
    ui_.TxtTarih->setText(date);
    ui_.TxtSaat->setText(time);
    ui_.Command1->setEnabled(true);
    ui_.showEditing(EntryEditing::editingLine(*editing_));
    ui_.YaziAlani->setFocus();
}

void AnaEkran::leaveEditing() {
    editing_.reset();
    ui_.showEditing(QString());
}

void AnaEkran::placeText(const QString& text) {
    const QScopeGuard placed([this] { placingText_ = false; });
    placingText_ = true;
    ui_.YaziAlani->setEntryText(text);
}

void AnaEkran::textTyped() {
    if (ui_.Command1->isEnabled())
        return;
    if (!reading_) {
        // Typed into the empty area a deletion leaves: a new entry, as after "Yeni", so that it can be saved.
        if (!ui_.YaziAlani->entryText().isEmpty())
            writeTypedAsNewEntry();
        return;
    }
    const QString typed = ui_.YaziAlani->documentText();
    if (typed == readingDocument_)
        return;
    if (!typedSinceShown_) {
        // Ctrl+Z brought back what was typed before the entry was chosen: it is written as a new entry again.
        writeTypedAsNewEntry();
        return;
    }
    const EntryOnScreen entry = *reading_;
    const int headerLength = int(DiaryText::shownEntry(entry.date, entry.time, QString()).size());
    const EntryEditing::Typed edit =
        EntryEditing::typedIntoShown(readingDocument_, headerLength, typed, ui_.YaziAlani->textCursor().position());
    beginEditing(entry, edit.text, edit.caret, entry.date, entry.time);
    // The typing is the draft's like any typed text.
    draft_->typed();
}

void AnaEkran::writeTypedAsNewEntry() {
    reading_.reset();
    ui_.Command1->setEnabled(true);
    clockFields_->follow();
}

bool AnaEkran::editUnsaved() const {
    return editing_ && (ui_.YaziAlani->entryText() != editing_->text || ui_.TxtTarih->text() != editing_->date ||
                        ui_.TxtSaat->text() != editing_->time);
}

void AnaEkran::askToKeepUnsavedEdit() {
    if (showMessage({EntryEditing::kKeepUnsavedEdit, kApplicationTitle, MessageButtons::YesNo}) == MessageAnswer::Yes)
        draft_->keepNow();
    else
        draft_->discard();
}

void AnaEkran::saveEdit(const QString& text) {
    if (showMessage({QStringLiteral("Kaydı değiştiriyorum. Onaylıyormusunuz?"), QStringLiteral("Düzenleme Onayı"),
                     MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    try {
        const EntryEditing::Saved saved =
            EntryEditing::save(database(), *session_.key(), editing_->number, ui_.TxtTarih->text(), ui_.TxtSaat->text(),
                               text, services_.clock.now());
        const qint64 number = editing_->number;
        leaveEditing();
        ui_.YaziAlani->setFocus();
        placeText(QString());
        draft_->discard();
        ListeYenile();
        session_.announceEntriesChanged(this);
        if (saved == EntryEditing::Saved::Replaced) {
            ui_.LblDurum->setText(QStringLiteral("Kayıt Başarıyla Değiştirildi"));
            return;
        }
        ui_.LblDurum->setText(QStringLiteral("Kayıt Başarıyla Eklendi"));
        ui_.showNotice(QStringLiteral("Düzenlediğiniz kayıt (%1) bu arada silinmişti; yazdığınız yeni kayıt olarak "
                                      "eklendi.")
                           .arg(number));
    } catch (const Failure& failure) {
        showMessage({failure.description()});
    }
}

void AnaEkran::showReadEntryAfresh() {
    if (!reading_ || ui_.Command1->isEnabled())
        return;
    try {
        const Entry entry = database().fetchEntry(reading_->number);
        const QString text = Vault::coz(*session_.key(), entry.sealedText, entry.place());
        if (text == reading_->text && entry.date == reading_->date && entry.time == reading_->time)
            return;
        placeText(DiaryText::shownEntry(entry.date, entry.time, text));
        reading_ = EntryOnScreen{entry.number, entry.date, entry.time, text};
        readingDocument_ = ui_.YaziAlani->documentText();
        typedSinceShown_ = false;
    } catch (const Failure&) {
        // Deleted meanwhile: the entry stays on the screen as it was read, as after any deletion elsewhere.
    }
}

Draft AnaEkran::unsavedDraft() const {
    if (!ui_.Command1->isEnabled())
        return {};
    if (!editing_)
        return {ui_.YaziAlani->entryText(), std::nullopt};
    // An edit that changes nothing leaves the draft as it is.
    if (!editUnsaved())
        return {};
    return {ui_.YaziAlani->entryText(), DraftEdit{editing_->number, ui_.TxtTarih->text(), ui_.TxtSaat->text()}};
}

void AnaEkran::putDraftBack(const Draft& draft) {
    if (draft.edit) {
        if (showEntryNumbered(draft.edit->number) == ShownEntry::Shown && reading_) {
            beginEditing(*reading_, draft.text, int(draft.text.size()), draft.edit->date, draft.edit->time);
            return;
        }
        ui_.showNotice(QStringLiteral("Düzenlediğiniz kayıt (%1) artık günlükte yok; yazdığınız yeni kayıt olarak "
                                      "kaydedilebilir.")
                           .arg(draft.edit->number));
    }
    ui_.Command1->setEnabled(true);
    placeText(draft.text);
    ui_.YaziAlani->moveCursor(QTextCursor::End);
    ui_.YaziAlani->setFocus();
}
