/*
 * Finds the base name of a language file and, in a separate step, writes such a file's texts over
 * the run's messages. The first step returns only a name, so it must be joined to its folder and
 * extension before the second can load it. The texts are reached through the pointers of Entries()
 * and change in place.
 */
#include "app/i18n/HeadlessLanguage.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/xml/Xml.h"
#include "platform/xml/XmlElement.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Extension = QStringLiteral(".lng");

// The file's own spelling of Name, letter case ignored; empty when there is none.
QString FileNamed(const QString& folder, const QString& name)
{
    if (name.trimmed().isEmpty())
        return {};
    for (const QFileInfo& file : QDir(folder).entryInfoList({QLatin1Char('*') + Extension}, QDir::Files))
        if (file.completeBaseName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return file.completeBaseName();
    return {};
}

} // namespace

QString HeadlessLanguage(const QString& storedLanguage, const QString& languageFolder, const QLocale& locale)
{
    // The locale's own name comes before the English one: for French, "français" finds
    // Français.lng, and "French" is tried only if that fails.
    for (const QString& name : {storedLanguage, locale.nativeLanguageName(), QLocale::languageToString(locale.language())})
        if (const QString file = FileNamed(languageFolder, name); !file.isEmpty())
            return file;
    // Returned without a look at the folder, so the file may not exist.
    return QStringLiteral("English");
}

void ApplyLanguageMessages(TMainMessages& messages, const QString& path)
{
    std::unique_ptr<TXmlElement> root;
    try {
        root = Xml::LoadFile(path);
    } catch (const std::exception&) {
        return;
    }
    const TXmlElement* window = root->FindChild(QStringLiteral("FrmPrincipal"));
    const TXmlElement* variables = window ? window->FindChild(QStringLiteral("Variables")) : nullptr;
    // Leaves before any text is touched.
    if (!variables)
        return;
    TMessageRegistry registry;
    for (const auto& [key, message] : messages.Entries())
        registry.Register(key, message);
    registry.Apply(*variables);
    // The files' line breaks are a window's (CR LF); a terminal wants LF.
    for (const auto& entry : messages.Entries())
        entry.second->replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
