// The window's language: German or Spanish by DOMICRA_LANG or the system's locale, English
// otherwise. English is the texts as written, without any translation file.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace domicra {

// "de", "es" or "en" for a locale or language name ("de", "de_DE.UTF-8", "es-ES", "C", "").
QString LanguageOf(const QString& localeName);

// The language DOMICRA_LANG names when set and not empty, else the system's (LC_ALL,
// LC_MESSAGES, LANG, as Qt reads them).
QString ChosenLanguage();

// The folders searched for domicra_LANG.qm: translations/ beside the program (the build's stage)
// and ../share/domicra/translations from it (an install).
QStringList TranslationFolders();

// For German and Spanish, installs the program's translation and Qt's own (its buttons and
// dialogs) into app; for English, nothing. The language installed ("en" when a file was missing).
QString InstallTranslations(QCoreApplication& app, const QString& language,
                            const QStringList& folders = TranslationFolders());

}  // namespace domicra
