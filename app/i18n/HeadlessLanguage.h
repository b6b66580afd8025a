#pragma once
// The language of a run without a window, where no window picks one: the language stored in
// the settings while its file exists, else the user's locale when a language file exists for
// it, else English. Its file's program messages apply to the run's messages.

#include "app/i18n/MainMessages.h"

#include <QLocale>
#include <QString>

// The name of a language file of LanguageFolder (its base name, "English", "Français").
QString HeadlessLanguage(const QString& storedLanguage, const QString& languageFolder,
                         const QLocale& locale = QLocale::system());

// Applies the program's messages of the language file at Path to Messages (texts with line
// breaks as a terminal writes them); a file that does not read leaves them as they are.
void ApplyLanguageMessages(TMainMessages& messages, const QString& path);
