#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus of edit fields) in the
// program's language, from the translations that Qt installs (qt6-translations-l10n).
// The program's language is the stored language name (settings value "language") when it
// names a language that Qt knows, in English or in that language ("English", "Deutsch",
// "Français"); otherwise French, the language of the program's built-in texts.

#include <QLocale>
#include <QString>

class QCoreApplication;

QLocale LocaleOfLanguage(const QString& languageName);

// Installs Qt's translations for that language on the application; answers false when Qt has
// none for it (its texts then stay English).
bool InstallQtTranslations(QCoreApplication& app, const QString& languageName);
