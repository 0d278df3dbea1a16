// The language the windows speak: Vek's own translations (embedded, built
// from translations/vek_XX.ts) and Qt's for its dialogs, installed on the
// application before the first window is made.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace vek::app {

// The languages Vek ships besides English, as the names of their files
// ("de", "pt_BR"), in the order of their names.
const QStringList& shippedLanguages();

// The language the user asks for: VEK_LANGUAGE when set (a name such as
// "de" or "pt_BR", for tests and trials), else the first of the system's
// languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as QLocale::system() reads
// them) that Vek speaks.
QLocale requestedLanguage();

// Installs the translations of `language` (Vek's and Qt's) and the engine's
// translator in place of any installed before; English when Vek does not
// speak it. Returns the name of the language now spoken ("en" for English).
QString useLanguage(const QLocale& language);

}  // namespace vek::app
