// SPDX-License-Identifier: GPL-3.0-or-later
#include "Yedekle.h"

#include "ClassicFont.h"
#include "Controls.h"
#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "DiaryText.h"
#include "FailureReport.h"
#include "ProgramFolder.h"
#include "RestoreSteps.h"

#include <QLabel>
#include <QPushButton>

using namespace Controls;

namespace {
const QString kSuccessTitle = QStringLiteral("Yedekleme Başarılı");
} // namespace

Yedekle::Yedekle(Services& services, Session& session)
    : Screen(services)
    , session_(session) {
    setObjectName(QStringLiteral("Yedekle"));
    setWindowTitle(QStringLiteral("Korvanis Türvük Yedekleme Ekranı"));
    becomeFixedToolWindow();
    setFixedSize(fromTwips(0, 0, 4590, 3090).size());
    centreOnScreen(this);

    Command1 = button(this, "Command1", QStringLiteral("&Y E D E K L E"), fromTwips(240, 1200, 1815, 1215));
    Command2 = button(this, "Command2", QStringLiteral("YE&DEKTEN ÇAĞIR"), fromTwips(2400, 1200, 1935, 1215));
    Label1 = label(this, "Label1", QStringLiteral("Son yedek zamanı :"), fromTwips(240, 360, 1575, 255));
    LblYzaman = label(this, "LblYzaman", QString(), fromTwips(1800, 360, 2655, 255));
    LblYzaman->setFont(ClassicFont::make(QStringLiteral("Times New Roman"), 9, true));
    Command3 = button(this, "Command3", QStringLiteral("&Ç I K I Ş"), fromTwips(240, 2520, 4095, 495));

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Yedekle::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Yedekle::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Yedekle::Command3_Click);
}

// What the label shows here is more than display: Command2_Click reads the time back from it and
// restore writes it into the restored diary.
void Yedekle::Form_Load() {
    const std::optional<QString> stamp = DiaryDatabase::inFolder(programFolder()).firstBackupStamp();
    if (!stamp) {
        LblYzaman->setText(QStringLiteral("Daha önce yedek alınmamış!"));
        // The label now holds a sentence in place of a time, and the disabled button keeps
        // Command2_Click from taking it for one.
        Command2->setEnabled(false);
        return;
    }
    LblYzaman->setText(*stamp);
}

void Yedekle::Command1_Click() {
    // Held until the slot returns, so it also spans the message boxes shown on the way.
    const LockHold hold(session_);
    runReportingFailures(services_, this, [this] { backUp(); });
}

void Yedekle::Command2_Click() {
    const LockHold hold(session_);
    const QString shownStamp = LblYzaman->text();
    if (!RestoreSteps::confirmed(services_, this, shownStamp, programFolder(),
                                 ProgramFolder(programFolder()).backupFile()))
        return;
    runReportingFailures(services_, this, [this, &shownStamp] {
        // The key is settled before anything is replaced; without one the lambda ends here and the
        // diary stays as it was.
        const RestoreSteps::CopyOpening opening =
            RestoreSteps::copyKey(services_, this, ProgramFolder(programFolder()).backupFile());
        if (opening.key)
            restore(shownStamp, opening);
    });
}

void Yedekle::Command3_Click() {
    unload();
}

void Yedekle::backUp() {
    // The copy comes first, so the backup never holds the row that records it.
    DiaryFiles::takeBackup(programFolder());
    // Reached only when takeBackup did not throw, so a failed backup leaves neither a recorded
    // time nor a success message.
    DiaryDatabase::inFolder(programFolder()).addBackupStamp(DiaryText::stamp(services_.clock.now()));
    showMessage({QStringLiteral("Yedekleme işlemi başarıyla gerçekleşti"), kSuccessTitle, MessageButtons::Ok,
                 MessageIcon::Information});
    unload();
}

void Yedekle::restore(const QString& shownStamp, const RestoreSteps::CopyOpening& opening) {
    // The session's key belongs to the diary being replaced and opening.key to the backup; the two
    // may differ when the password changed in between. The session therefore has to last until
    // this call is done.
    const bool syncing = RestoreSteps::replaceDiary(programFolder(), ProgramFolder(programFolder()).backupFile(),
                                                    session_.key(), *opening.key, opening.newPassword);
    // The backup was copied before its own time was recorded, so the restored diary lacks that
    // row. For a backup taken at time T, T went only into the diary that has just been replaced,
    // and is written again here. The database is opened anew because another file now stands in
    // its place.
    DiaryDatabase::inFolder(programFolder()).addBackupStamp(shownStamp);
    RestoreSteps::tellDone(services_, this, syncing);
    unload();
    // Comes last, when the closing box has been answered and this screen unloaded.
    session_.end(Session::End::Restore);
}
