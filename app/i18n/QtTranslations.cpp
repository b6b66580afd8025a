/*
 * Turns the program's language name into a Qt locale by trying the languages Qt knows, then loads
 * Qt's own "qtbase" texts for that locale into the application.
 */
#include "app/i18n/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale LocaleOfLanguage(const QString& languageName)
{
    const QString name = languageName.trimmed();
    if (!name.isEmpty()) {
        for (int code = QLocale::AnyLanguage + 1; code <= QLocale::LastLanguage; ++code) {
            const auto language = static_cast<QLocale::Language>(code);
            const QLocale locale(language);
            if (locale.language() != language)
                continue;  // a language Qt has no data for
            if (name.compare(QLocale::languageToString(language), Qt::CaseInsensitive) == 0
                || name.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0)
                return locale;
        }
    }
    return QLocale(QLocale::French, QLocale::France);
}

bool InstallQtTranslations(QCoreApplication& app, const QString& languageName)
{
    // The application owns the translator, which must outlive this call because Qt looks texts up
    // in it later; when no catalogue loads it is deleted at once and nothing is installed.
    auto* translator = new QTranslator(&app);
    if (!translator->load(LocaleOfLanguage(languageName), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
