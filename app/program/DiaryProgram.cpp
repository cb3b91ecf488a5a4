// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryProgram.h"

#include "AnaEkran.h"
#include "GirisEkrani.h"
#include "Sifreilk.h"

DiaryProgram::DiaryProgram(Services& services)
    : services_(services)
{
}

void DiaryProgram::start()
{
    openLogin();
}

void DiaryProgram::openLogin()
{
    screens_.open<GirisEkrani>([this] { return new GirisEkrani(services_, *this); });
}

void DiaryProgram::openFirstPassword()
{
    screens_.open<Sifreilk>([this] { return new Sifreilk(services_, *this); });
}

void DiaryProgram::openMain(DiaryKeyPtr key)
{
    key_ = std::move(key);
    screens_.open<AnaEkran>([this] { return new AnaEkran(services_, *this, key_); });
}

void DiaryProgram::reloadMain()
{
    screens_.unload<AnaEkran>();
    screens_.open<AnaEkran>([this] { return new AnaEkran(services_, *this, key_); });
}

void DiaryProgram::openPasswordChange() {}

void DiaryProgram::openBackup() {}

void DiaryProgram::openAbout() {}

void DiaryProgram::openCredits() {}
