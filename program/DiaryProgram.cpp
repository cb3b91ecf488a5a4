// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryProgram.h"

#include "AnaEkran.h"
#include "DiaryDatabase.h"
#include "DisaAktar.h"
#include "Failure.h"
#include "FailureReport.h"
#include "Form1.h"
#include "GirisEkrani.h"
#include "GunlukteAra.h"
#include "Hakkinda.h"
#include "IceAktar.h"
#include "Sifreilk.h"
#include "Yedekle.h"
#include "YonSifre.h"
#include "Zevrat.h"

#include <QTimer>

DiaryProgram::DiaryProgram(Services& services)
    : services_(services)
    , idleLock_(services.clock, [this] { lock(); }) {}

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
    key_ = std::move(key);
    AnaEkran* main = screens_.open<AnaEkran>([this] { return new AnaEkran(services_, *this, key_); });
    if (!main)
        return;
    idleLock_.start(IdleLock::storedMinutes(DiaryDatabase::inFolder(services_.programFolder)));
    // After a lock the text typed before it comes straight back; after any other start it is offered.
    if (std::exchange(locked_, false))
        main->restoreDraft();
    else
        main->offerDraft();
}

void DiaryProgram::replaceSessionKey(DiaryKeyPtr key) {
    key_ = std::move(key);
    if (AnaEkran* main = screens_.find<AnaEkran>())
        main->replaceDiaryKey(key_);
    if (GunlukteAra* search = screens_.find<GunlukteAra>())
        search->replaceDiaryKey(key_);
    if (DisaAktar* exporting = screens_.find<DisaAktar>())
        exporting->replaceDiaryKey(key_);
    if (IceAktar* importing = screens_.find<IceAktar>())
        importing->replaceDiaryKey(key_);
}

void DiaryProgram::returnToLogin() {
    // The login opens first, so the program never stands without a window. Screens that hold or use the session's
    // key go; the key is wiped once its last holder lets go.
    idleLock_.stop();
    openLogin();
    screens_.unload<YonSifre>();
    screens_.unload<Yedekle>();
    screens_.unload<GunlukteAra>();
    screens_.unload<DisaAktar>();
    screens_.unload<IceAktar>();
    screens_.unload<AnaEkran>();
    key_.reset();
}

void DiaryProgram::openPasswordChange() {
    openFromMain<YonSifre>([this] { return new YonSifre(services_, *this, mainScreen()); });
}

void DiaryProgram::openBackup() {
    openFromMain<Yedekle>([this] { return new Yedekle(services_, *this); });
}

void DiaryProgram::openAbout() {
    openFromMain<Hakkinda>([this] { return new Hakkinda(services_); });
}

void DiaryProgram::openCredits() {
    openFromMain<Zevrat>([this] { return new Zevrat(services_); });
}

void DiaryProgram::openSearch() {
    openFromMain<GunlukteAra>([this] {
        const auto showEntry = [this](qint64 number) {
            AnaEkran* main = screens_.find<AnaEkran>();
            return main && main->showEntry(number);
        };
        return new GunlukteAra(services_, key_, showEntry, mainScreen());
    });
    // Asked for again while open, it takes the focus back to its text box.
    if (GunlukteAra* search = screens_.find<GunlukteAra>())
        search->focusSearchBox();
}

void DiaryProgram::openExport() {
    openFromMain<DisaAktar>([this] { return new DisaAktar(services_, *this, key_, mainScreen()); });
}

void DiaryProgram::openImport() {
    openFromMain<IceAktar>([this] { return new IceAktar(services_, *this, key_, mainScreen()); });
}

void DiaryProgram::refreshEntryList() {
    if (AnaEkran* main = screens_.find<AnaEkran>())
        main->refreshEntryList();
}

void DiaryProgram::lock() {
    if (lockHolds_ > 0) {
        lockWaiting_ = true;
        return;
    }
    AnaEkran* main = screens_.find<AnaEkran>();
    if (!main)
        return;
    main->keepDraft();
    locked_ = true;
    returnToLogin();
}

void DiaryProgram::changeLockDelay() {
    AnaEkran* main = screens_.find<AnaEkran>();
    const DiaryDatabase database = DiaryDatabase::inFolder(services_.programFolder);
    const std::optional<int> minutes = services_.messages.askNumber(
        main, {QStringLiteral("Kaç dakika işlem yapılmazsa günlük kilitlensin? (0: kilitlenmesin)"),
               IdleLock::storedMinutes(database), 0, IdleLock::kLongestMinutes});
    if (!minutes)
        return;
    try {
        IdleLock::storeMinutes(database, *minutes);
    } catch (const Failure& failure) {
        services_.messages.show(main, {QStringLiteral("Kilitleme süresi kaydedilemedi: ") + failure.description()});
        return;
    }
    idleLock_.start(*minutes);
}

void DiaryProgram::holdLockBack() {
    ++lockHolds_;
}

void DiaryProgram::releaseLockHold() {
    if (--lockHolds_ > 0 || !std::exchange(lockWaiting_, false))
        return;
    // The handler that held the lock back is still on its way out; the lock follows once it has returned.
    QTimer::singleShot(0, &idleLock_, [this] { lock(); });
}

QWidget* DiaryProgram::mainScreen() const {
    return screens_.find<AnaEkran>();
}
