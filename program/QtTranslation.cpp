// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTranslation.h"

#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString QtTranslation::install(QCoreApplication& application, const QString& programFolder) {
    const QStringList folders = {ProgramFolder(programFolder).translationsFolder(),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The application owns the translator, which must outlive this call for the texts to stay
    // translated.
    auto* translator = new QTranslator(&application);
    for (const QString& folder : folders) {
        // Tries the full locale name first, then shorter ones: qtbase_tr_TR.qm before
        // qtbase_tr.qm. A failure to load or to install sends the search on to the next folder.
        if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder) &&
            QCoreApplication::installTranslator(translator))
            return translator->filePath();
    }
    delete translator;
    qWarning("Qt's Turkish translation qtbase_tr.qm was found in none of: %s", qPrintable(folders.join(u", ")));
    return QString();
}
