// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of the program, opened by its name through the shared fixture, for tests that go over them all.
#pragma once

#include "AnaEkran.h"
#include "DisaAktar.h"
#include "Form1.h"
#include "GirisEkrani.h"
#include "Hakkinda.h"
#include "IceAktar.h"
#include "ScreenFixture.h"
#include "Sifreilk.h"
#include "Yedekle.h"
#include "YonSifre.h"
#include "Zevrat.h"

// Opens the screen named `name` on a diary with a password row and a backup stamp, so that each of its buttons is
// enabled; nothing when the screen unloaded itself while loading.
inline Screen* openScreen(ScreenFixture& fixture, const QString& name) {
    fixture.diary.addPlaceholderRows();
    if (name == QLatin1String("AnaEkran"))
        return fixture.open<AnaEkran>();
    if (name == QLatin1String("YonSifre"))
        return fixture.open<YonSifre>();
    if (name == QLatin1String("Yedekle"))
        return fixture.open<Yedekle>();
    if (name == QLatin1String("Hakkinda"))
        return fixture.open<Hakkinda>();
    if (name == QLatin1String("Zevrat"))
        return fixture.open<Zevrat>();
    if (name == QLatin1String("GirisEkrani"))
        return fixture.open<GirisEkrani>();
    if (name == QLatin1String("Form1"))
        return fixture.open<Form1>();
    if (name == QLatin1String("Sifreilk"))
        return fixture.open<Sifreilk>();
    if (name == QLatin1String("DisaAktar"))
        return fixture.open<DisaAktar>();
    if (name == QLatin1String("IceAktar"))
        return fixture.open<IceAktar>();
    qFatal("the program has no screen named %s", qPrintable(name));
}
