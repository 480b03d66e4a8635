/*
 * Picks the interface language from DOMICRA_LANG or the system locale, reduced to de, es or en,
 * and installs the matching translators. The program's file is loaded from the first folder that
 * holds it; Qt's own file is tried only after that succeeds.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace domicra {

QString LanguageOf(const QString& localeName) {
  const QString lang = localeName.left(2).toLower();
  // The two letters count only as a whole code: "de", "de_DE" and "es-ES" pass, while "deu" falls
  // to English.
  const bool whole = localeName.size() == 2 || QStringLiteral("_-.@").contains(localeName.mid(2, 1));
  if (whole && (lang == QLatin1String("de") || lang == QLatin1String("es"))) return lang;
  return QStringLiteral("en");
}

QString ChosenLanguage() {
  const QString chosen = qEnvironmentVariable("DOMICRA_LANG");
  if (!chosen.isEmpty()) return LanguageOf(chosen);
  const QStringList languages = QLocale::system().uiLanguages();
  return LanguageOf(languages.isEmpty() ? QLocale::system().name() : languages.first());
}

QStringList TranslationFolders() {
  const QString bin = QCoreApplication::applicationDirPath();
  return {bin + QStringLiteral("/translations"), bin + QStringLiteral("/../share/domicra/translations")};
}

QString InstallTranslations(QCoreApplication& app, const QString& language, const QStringList& folders) {
  if (language == QLatin1String("en")) return language;
  auto* own = new QTranslator(&app);
  bool loaded = false;
  for (const QString& folder : folders)
    if ((loaded = own->load(QStringLiteral("domicra_") + language, folder))) break;
  if (!loaded) {
    delete own;
    return QStringLiteral("en");
  }
  // Qt's own texts (Yes, No, Cancel, the file chooser); a missing file leaves them English.
  auto* qt = new QTranslator(&app);
  // Qt searches translators in reverse order of installation, so the program's own file, installed
  // last, is consulted first.
  if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  QCoreApplication::installTranslator(own);
  return language;
}

}  // namespace domicra
