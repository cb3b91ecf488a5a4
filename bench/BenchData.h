// SPDX-License-Identifier: GPL-3.0-or-later
// The data the benchmarks share: a diary key, program folders with generated diaries, sample texts.
#pragma once

#include "Vault.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <optional>

class BenchData final {
public:
    BenchData();

    const DiaryKeyPtr& key() const { return key_; }

    // A program folder whose DATA.MDB holds `entries` sealed entries; each size is generated once per run.
    QString folderWith(int entries);
    // A new program folder `name` holding a copy of the diary of `entries` entries.
    QString copyOf(int entries, const QString& name);

    // A password record of the default cost for password(); made on first use, as the derivation takes a while.
    const QByteArray& passwordRecord();
    static QString password() { return QStringLiteral("Gizli şifre 2006"); }

    // Turkish diary prose of about `utf8Bytes` bytes in UTF-8, the same for the same seed.
    static QString sampleText(int utf8Bytes, unsigned seed);

private:
    QTemporaryDir dir_;
    DiaryKeyPtr key_;
    std::map<int, QString> folders_;
    std::optional<QByteArray> passwordRecord_;
};
