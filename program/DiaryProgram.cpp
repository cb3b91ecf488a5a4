// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryProgram.h"

#include "AnaEkran.h"
#include "FailureReport.h"
#include "Form1.h"
#include "GirisEkrani.h"
#include "Hakkinda.h"
#include "Sifreilk.h"
#include "Yedekle.h"
#include "YonSifre.h"
#include "Zevrat.h"

DiaryProgram::DiaryProgram(Services& services)
    : services_(services) {}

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
    screens_.open<AnaEkran>([this] { return new AnaEkran(services_, *this, key_); });
}

void DiaryProgram::reloadMain() {
    screens_.unload<AnaEkran>();
    screens_.open<AnaEkran>([this] { return new AnaEkran(services_, *this, key_); });
}

void DiaryProgram::openPasswordChange() {
    openFromMain<YonSifre>([this] { return new YonSifre(services_, mainScreen()); });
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

QWidget* DiaryProgram::mainScreen() const {
    return screens_.find<AnaEkran>();
}
