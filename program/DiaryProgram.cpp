// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryProgram.h"

#include "AnaEkran.h"
#include "AutoBackup.h"
#include "CalendarCommands.h"
#include "DiaryFiles.h"
#include "EditingCommands.h"
#include "Failure.h"
#include "Form1.h"
#include "GirisEkrani.h"
#include "Hakkinda.h"
#include "HistoryCommands.h"
#include "RecoveryKeyCommand.h"
#include "SearchCommands.h"
#include "Sifreilk.h"
#include "StatisticsCommands.h"
#include "SpellingCommands.h"
#include "TextSizeCommands.h"
#include "TransferCommands.h"
#include "Yedekle.h"
#include "YonSifre.h"
#include "Zevrat.h"

DiaryProgram::DiaryProgram(Services& services)
    : services_(services)
    , host_{services, session_, *this, commands_, screens_, [this] { return mainScreen(); }} {
    // Connected before any screen listens, so the login is open before the session's screens close.
    QObject::connect(&session_, &Session::ending, &session_, [this](Session::End why) { sessionEnding(why); });

    // The capabilities, in the order their commands stand in the main screen's context menu.
    addEditingCommand(commands_);
    addHistoryCommand(host_);
    commands_.startGroup();
    years_ = std::make_unique<DiaryYears>(host_);
    addSearchCommands(host_, *years_);
    commands_.startGroup();
    addCalendarCommand(host_, *years_);
    addStatisticsCommand(host_, *years_);
    commands_.startGroup();
    addTransferCommands(host_);
    commands_.startGroup();
    autoBackup_ = std::make_unique<AutoBackup>(host_);
    sync_ = std::make_unique<DiarySync>(host_);
    commands_.startGroup();
    lock_ = std::make_unique<DiaryLock>(host_);
    addRecoveryKeyCommand(host_);
    commands_.startGroup();
    addSpellingCommands(host_);
    commands_.startGroup();
    addTextSizeCommands(commands_);
}

void DiaryProgram::start() {
    runReportingFailures(services_, nullptr,
                         [this] { screens_.open<Form1>([this] { return new Form1(services_, *this); }); });
}

void DiaryProgram::openLogin() {
    screens_.open<GirisEkrani>([this] { return new GirisEkrani(services_, *this); });
}

void DiaryProgram::openFirstPassword() {
    screens_.open<Sifreilk>([this] { return new Sifreilk(services_, *this); });
}

void DiaryProgram::openMain(DiaryKeyPtr key) {
    session_.begin(std::move(key));
    // A diary that a restore replaced was kept until this: a password opens the diary that is in place now.
    try {
        DiaryFiles::removeReplacedDiary(services_.programFolder);
    } catch (const Failure&) {
        // It stays a while longer, owner-only as it was; the next login tries again.
    }
    AnaEkran* main = screens_.open<AnaEkran>([this] { return makeMain(); });
    if (!main)
        return;
    // After a lock the text typed before it comes straight back; after any other start it is offered.
    if (std::exchange(locked_, false))
        main->restoreDraft();
    else
        main->offerDraft();
}

void DiaryProgram::prepareMain() {
    screens_.load<AnaEkran>([this] { return makeMain(); });
}

void DiaryProgram::discardPreparedMain() {
    if (AnaEkran* main = screens_.find<AnaEkran>(); main && !main->isVisible())
        main->unload();
}

AnaEkran* DiaryProgram::makeMain() {
    return new AnaEkran(services_, *this, session_, commands_);
}

void DiaryProgram::sessionEnding(Session::End why) {
    locked_ = why == Session::End::Lock;
    // A quit ends the program right after: no login stands in between.
    if (why != Session::End::Quit)
        openLogin();
}

void DiaryProgram::openPasswordChange() {
    host_.open<YonSifre>([this] { return new YonSifre(services_, session_, mainScreen()); });
}

void DiaryProgram::openBackup() {
    host_.open<Yedekle>([this] { return new Yedekle(services_, session_); });
}

// About and the credits are no screens of the session: they stay open after a lock. Ctrl+L locks from them too.
void DiaryProgram::openAbout() {
    runReportingFailures(services_, mainScreen(), [this] {
        screens_.open<Hakkinda>([this] { return withEveryWindowShortcuts(new Hakkinda(services_)); });
    });
}

void DiaryProgram::openCredits() {
    runReportingFailures(services_, mainScreen(), [this] {
        screens_.open<Zevrat>([this] { return withEveryWindowShortcuts(new Zevrat(services_)); });
    });
}

bool DiaryProgram::showEntry(qint64 number) {
    AnaEkran* main = screens_.find<AnaEkran>();
    return main && main->showEntry(number);
}

bool DiaryProgram::showFoundEntry(qint64 number, const FindPlaces& find) {
    // The entry is in the diary even while the main screen is closed: it opens again to show it.
    AnaEkran* main = nullptr;
    runReportingFailures(services_, nullptr, [&] { main = screens_.open<AnaEkran>([this] { return makeMain(); }); });
    return main && main->showFoundEntry(number, find);
}

QWidget* DiaryProgram::mainScreen() const {
    return screens_.find<AnaEkran>();
}
