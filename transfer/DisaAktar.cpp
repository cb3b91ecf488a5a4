// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisaAktar.h"

#include "Accessibility.h"
#include "Controls.h"
#include "DiaryText.h"
#include "Failure.h"
#include "WaitingWork.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Lets the user pick which entries to export and into what kind of file, then runs the export and
// reports how it went. The constructor builds the controls and connects them. Command1_Click leads
// the rest: it takes the key from the session, validates the range, has the missing encryption
// accepted, asks for a target and hands an ExportRequest to DiaryExport::run under a progress
// window. The result is a tally, no tally or a Failure, each with its own message. LblDurum keeps
// the last outcome on the screen.
const QString kTitle = QStringLiteral("Dışa Aktar");

// An option of the screen with its caption, named for screen readers as the caption is said.
QRadioButton* option(QWidget* parent, const char* name, const QString& caption) {
    auto* control = Controls::place<QRadioButton>(parent, name, {});
    control->setText(caption);
    control->setAccessibleName(Accessibility::spokenCaption(caption));
    return control;
}

QDateEdit* makeDateField(QWidget* parent, const char* name, const QDate& date) {
    auto* field = Controls::place<QDateEdit>(parent, name, {});
    field->setDisplayFormat(DiaryText::kDateFormat);
    field->setCalendarPopup(true);
    field->setDate(date);
    return field;
}

// Each note starts with a line break, so the result can be appended straight to a finished
// sentence. With both counts at zero it is empty and adds nothing.
QString leftOutNotes(const ExportTally& tally) {
    QString notes;
    if (tally.unopened > 0)
        notes += QStringLiteral("\n%1 kayıt açılamadığı (bozuk olduğu) için dosyada yok.").arg(tally.unopened);
    if (tally.undated > 0)
        notes += QStringLiteral("\n%1 kaydın tarihi okunamadığı için tarih aralığına girip girmediği bilinemedi; bu "
                                "kayıtlar dosyada yok.")
                     .arg(tally.undated);
    return notes;
}
} // namespace

DisaAktar::DisaAktar(Services& services, Session& session, const QWidget* owner)
    : Screen(services)
    , session_(session) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));

    // Radio buttons exclude each other within one parent. The two group boxes therefore keep the
    // choice of entries and the choice of file type independent.
    auto* which = new QGroupBox(QStringLiteral("Hangi kayıtlar"), this);
    OptTumu = option(which, "OptTumu", QStringLiteral("Bütün &günlük"));
    OptAralik = option(which, "OptAralik", QStringLiteral("Tarih a&ralığı"));
    Label1 = Controls::label(which, "Label1", QStringLiteral("&Başlangıç :"), {});
    Label2 = Controls::label(which, "Label2", QStringLiteral("Bi&tiş :"), {});
    // The clock is read once, so both default dates come from the same day. On 07.05.2006 the
    // fields would start as 01.01.2006 and 07.05.2006.
    const QDate today = services_.clock.now().date();
    TxtBaslangic = makeDateField(which, "TxtBaslangic", QDate(today.year(), 1, 1));
    TxtBitis = makeDateField(which, "TxtBitis", today);
    Accessibility::nameAfterLabel(TxtBaslangic, Label1);
    Accessibility::nameAfterLabel(TxtBitis, Label2);
    OptTumu->setChecked(true);
    auto* whichLayout = new QGridLayout(which);
    whichLayout->addWidget(OptTumu, 0, 0, 1, 4);
    whichLayout->addWidget(OptAralik, 1, 0, 1, 4);
    whichLayout->addWidget(Label1, 2, 0);
    whichLayout->addWidget(TxtBaslangic, 2, 1);
    whichLayout->addWidget(Label2, 2, 2);
    whichLayout->addWidget(TxtBitis, 2, 3);

    auto* kind = new QGroupBox(QStringLiteral("Dosya türü"), this);
    OptMetin = option(kind, "OptMetin", QStringLiteral("&Metin dosyası (.txt), geri alınabilir"));
    OptPdf = option(kind, "OptPdf", QStringLiteral("&PDF dosyası (.pdf), yazdırılmış gibi"));
    OptMetin->setChecked(true);
    auto* kindLayout = new QVBoxLayout(kind);
    kindLayout->addWidget(OptMetin);
    kindLayout->addWidget(OptPdf);

    LblUyari = Controls::label(
        this, "LblUyari",
        QStringLiteral("Dışa aktarılan dosya şifrelenmez: dosyayı açabilen herkes yazılarınızı okuyabilir."), {});
    LblUyari->setWordWrap(true);
    Command1 = Controls::button(this, "Command1", QStringLiteral("&Dışa aktar..."), {});
    Command2 = Controls::button(this, "Command2", QStringLiteral("&Kapat"), {});
    Command1->setDefault(true);
    setCancelButton(Command2);
    LblDurum = Controls::label(this, "LblDurum", QString(), {});
    LblDurum->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(which, 0, 0, 1, 2);
    layout->addWidget(kind, 1, 0, 1, 2);
    layout->addWidget(LblUyari, 2, 0, 1, 2);
    layout->addWidget(Command1, 3, 0);
    layout->addWidget(Command2, 3, 1);
    layout->addWidget(LblDurum, 4, 0, 1, 2);

    connect(Command1, &QPushButton::clicked, this, &DisaAktar::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &DisaAktar::Command2_Click);
    // The two options exclude each other, so toggled on this one fires for a change in either
    // direction and OptTumu needs no connection.
    connect(OptAralik, &QRadioButton::toggled, this, &DisaAktar::OptAralik_Click);
    // OptTumu was checked before the connection existed, so no signal has set the date fields yet;
    // this call gives them their first state.
    OptAralik_Click();

    // Centring needs the final size, so the layout is applied first.
    adjustSize();
    Controls::centreOver(this, owner);
}

void DisaAktar::OptAralik_Click() {
    // The casts give the list a single element type; without them it could not be deduced from a
    // mix of labels and date fields.
    for (QWidget* field : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(TxtBaslangic),
                           static_cast<QWidget*>(Label2), static_cast<QWidget*>(TxtBitis)})
        field->setEnabled(OptAralik->isChecked());
}

// Every question comes before any work, and a refusal at one of them returns without touching the
// status line.
void DisaAktar::Command1_Click() {
    // A lock waits for the questions, the export and its outcome.
    const LockHold hold(session_);
    const DiaryKeyPtr key = session_.key();
    if (!key)
        return;
    std::optional<DateRange> range;
    // The range is tested first, so nobody is asked to accept an unencrypted file for a range that
    // is then refused.
    if (!chosenRange(range) || !confirmNotEncrypted())
        return;
    // Read once, so that the suggested name, the filter, the suffix and the kind of export all
    // follow the same choice.
    const bool pdf = OptPdf->isChecked();
    const std::optional<QString> target = services_.files.askFileToWrite(
        this, {QStringLiteral("Dışa aktarılacak dosya"),
               QDir::home().filePath(pdf ? QStringLiteral("Türvük günlüğü.pdf") : QStringLiteral("Türvük günlüğü.txt")),
               pdf ? QStringLiteral("PDF dosyası (*.pdf)") : QStringLiteral("Metin dosyası (*.txt)"),
               pdf ? QStringLiteral("pdf") : QStringLiteral("txt")});
    // The window manager may give the keyboard to another window once the dialog is gone.
    activateWindow();
    if (!target)
        return;
    const ExportRequest request{pdf ? ExportRequest::Kind::Pdf : ExportRequest::Kind::Text, *target, range,
                                services_.clock.now()};
    const DiaryDatabase database = DiaryDatabase::inFolder(programFolder());
    // Stays empty until the export has returned a result; an empty tally after the work is what
    // tells a cancelled export from a finished one.
    std::optional<ExportTally> tally;
    LblDurum->setText(QStringLiteral("Dışa aktarılıyor..."));
    try {
        DiaryExport::checkTarget(programFolder(), request.target);
        // The work captures these locals by reference and the tally is read right after the call,
        // so it must be over when runWithProgress returns.
        runWithProgress(this, QStringLiteral("Günlük dışa aktarılıyor..."), [&](WorkProgress& progress) {
            tally = DiaryExport::run(database, *key, request, [&progress](qint64 done, qint64 total) {
                progress.report(done, total);
                return !progress.cancelled();
            });
            // Tells the progress window whether the work was completed; a cancelled run has no
            // tally.
            return tally.has_value();
        });
    } catch (const Failure& failure) {
        showFailure(failure.description(), failure.number());
        return;
    }
    if (!tally) {
        LblDurum->setText(QStringLiteral("Dışa aktarma iptal edildi; dosya yazılmadı."));
        return;
    }
    showOutcome(request, *tally);
}

void DisaAktar::Command2_Click() {
    unload();
}

// The range is cleared first, so an old value cannot survive when the whole diary is chosen. Equal
// dates are a valid range of one day, while 02.05.2006 to 01.05.2006 is refused. After a false
// return `range` still holds the reversed dates and must not be used.
bool DisaAktar::chosenRange(std::optional<DateRange>& range) {
    range.reset();
    if (!OptAralik->isChecked())
        return true;
    range = DateRange{TxtBaslangic->date(), TxtBitis->date()};
    if (range->first <= range->last)
        return true;
    showMessage({QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."), kTitle, MessageButtons::Ok,
                 MessageIcon::Critical});
    TxtBaslangic->setFocus();
    return false;
}

// A yes is remembered for the life of this screen object. A no leaves warned_ unset, so the next
// attempt asks again.
bool DisaAktar::confirmNotEncrypted() {
    if (warned_)
        return true;
    if (showMessage({QStringLiteral("Dışa aktarılan dosya şifrelenmez: dosyayı açabilen herkes yazılarınızı "
                                    "okuyabilir. Dosyayı yalnızca sizin erişebileceğiniz bir yerde saklayın.\n"
                                    "Devam etmek istiyor musunuz?"),
                     QStringLiteral("Şifrelenmemiş Dosya"), MessageButtons::YesNo}) != MessageAnswer::Yes)
        return false;
    warned_ = true;
    return true;
}

// Zero written entries means that no file was made, so the message then names no path. The notes
// on entries left out go only into the message box; the status line keeps the short sentence.
void DisaAktar::showOutcome(const ExportRequest& request, const ExportTally& tally) {
    if (tally.written == 0) {
        const QString none = request.range
                                 ? QStringLiteral("Bu tarih aralığında aktarılacak kayıt yok; dosya yazılmadı.")
                                 : QStringLiteral("Günlükte aktarılacak kayıt yok; dosya yazılmadı.");
        LblDurum->setText(none);
        showMessage({none + leftOutNotes(tally), kTitle, MessageButtons::Ok, MessageIcon::Information});
        return;
    }
    // With 12 written and 1 unopened, the box shows the count, the path and one note under the
    // critical icon. Undated entries alone add their note but keep the information icon.
    const QString done = QStringLiteral("%1 kayıt dışa aktarıldı.").arg(tally.written);
    LblDurum->setText(done);
    // Entries that could not go into the file are no success to keep quiet about.
    showMessage({done + QLatin1Char('\n') + QDir::toNativeSeparators(request.target) + leftOutNotes(tally), kTitle,
                 MessageButtons::Ok, tally.unopened > 0 ? MessageIcon::Critical : MessageIcon::Information});
}

// Replaces the "in progress" text of the status line, which would otherwise stay after the message
// box is closed.
void DisaAktar::showFailure(const QString& description, int number) {
    LblDurum->setText(QStringLiteral("Dışa aktarılamadı."));
    showMessage({QStringLiteral("Dışa aktarılamadı: ") + description + QStringLiteral("\nHata Numarası : ") +
                     QString::number(number),
                 kTitle, MessageButtons::Ok, MessageIcon::Critical});
}
