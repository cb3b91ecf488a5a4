// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the Print dialog, the context menus of text boxes, file dialogs) in Turkish.
#pragma once

#include <QString>

class QCoreApplication;

namespace QtTranslation {
// Installs Qt's Turkish translation (qtbase_tr.qm) in `application`: the copy in the program folder's translations
// folder when there is one, otherwise the system's (Debian's qt6-translations-l10n). Returns the file it loaded;
// without one it warns, returns nothing, and Qt's texts stay English.
QString install(QCoreApplication& application, const QString& programFolder);
} // namespace QtTranslation
