/*
 * Finds the language files in a folder, offers them as menu entries and writes a chosen file's
 * texts into the forms, the message boxes and the bound plug-in. BuildLanguageMenu comes first: it
 * registers the messages, then picks a language through ApplyLanguage, which translates at once,
 * while a menu click goes through ChooseLanguage, which stores the name without translating. The
 * methods share m_current, from which TranslateAll and LoadPluginLanguage build their file paths.
 */
#include "app/i18n/windows/LanguageManager.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PlugInInterface.h"
#include "ui/dialogs/QtDialogs.h"
#include "ui/translator/Translator.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

namespace {

const QString Extension = QStringLiteral(".lng");

// The forms a language file's root stands for: every window, and every form embedded in
// another window (their object names start with "Frm").
QList<QObject*> ApplicationForms()
{
    QList<QObject*> forms;
    // Hidden widgets are in this list too, so a dialog that is built but not yet shown is
    // translated as well.
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("Frm"), Qt::CaseInsensitive))
            forms << w;
    return forms;
}

// TranslateAll refreshes just these captions. A MsgDlg key left out here keeps the text that the
// main window put in at start.
const char* const DialogCaptionKeys[] = {"MsgDlgWarning", "MsgDlgError",    "MsgDlgInformation", "MsgDlgConfirm",
                                         "MsgDlgYes",     "MsgDlgNo",       "MsgDlgOK",          "MsgDlgCancel",
                                         "MsgDlgCopy",    "MsgDlgSave",     "MsgDlgSaveTitle",   "MsgDlgTextFiles",
                                         "MsgDlgSaveFailed"};

} // namespace

// With the action group as parent, QAction joins that group by itself, which makes the entries
// exclusive.
TMenuItemLanguage::TMenuItemLanguage(const QString& languageName, QObject* parent)
    : QAction(languageName, parent), LanguageName(languageName)
{
    setCheckable(true);
}

TLanguageManager::TLanguageManager(TMainMessages& messages, QString languageFolder, THost host, QObject* owner)
    : QObject(owner), m_messages(messages), m_folder(std::move(languageFolder)), m_host(std::move(host)),
      m_variables(new TMessageRegistry(this)), m_group(new QActionGroup(this))
{
    setObjectName(QStringLiteral("LanguageManager"));
    m_group->setExclusive(true);
}

void TLanguageManager::RegisterMessages()
{
    for (const auto& [key, message] : m_messages.Entries())
        m_variables->Register(key, message);
}

void TLanguageManager::BuildLanguageMenu(QMenu* menu)
{
    // Must precede the loop, because ApplyLanguage may translate while the entries are still being
    // made.
    RegisterMessages();
    const QString stored = MainWindowSettings::Language.Read();
    TMenuItemLanguage* fallback = nullptr;
    bool matched = false;
    const QFileInfoList files = QDir(m_folder).entryInfoList({QLatin1Char('*') + Extension}, QDir::Files, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        // Only the last suffix is cut: "pt.br.lng" gives "pt.br", and adding Extension leads back
        // to the same file.
        auto* entry = new TMenuItemLanguage(file.completeBaseName(), m_group);
        m_entries << entry;
        if (menu)
            menu->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, entry] { ChooseLanguage(entry); });
        if (!matched && entry->LanguageName == stored) {
            matched = true;
            ApplyLanguage(entry);
        }
        if (!fallback && entry->LanguageName.toUpper() == QLatin1String("ENGLISH"))
            fallback = entry;
    }
    // With neither a match nor an English file, m_current stays empty and the built-in texts
    // remain.
    if (!matched && fallback)
        ApplyLanguage(fallback);
}

void TLanguageManager::SetCurrent(const QString& name)
{
    m_current = name;
    MainWindowSettings::Language.Write(name);
}

void TLanguageManager::ApplyLanguage(TMenuItemLanguage* entry)
{
    // m_current is empty at start, so the stored language differs from it and gets translated.
    // SetCurrent goes first because TranslateAll reads the name.
    if (entry->LanguageName != m_current) {
        SetCurrent(entry->LanguageName);
        TranslateAll();
    }
    // setChecked does not emit triggered, so this never runs ChooseLanguage.
    entry->setChecked(true);
}

void TLanguageManager::ChooseLanguage(TMenuItemLanguage* entry)
{
    entry->setChecked(true);
    if (entry->LanguageName == m_current)
        return;
    Dialogs().MessageDlg(m_messages.LanguageChange, TMsgDlgType::Information, mbOK);
    SetCurrent(entry->LanguageName);
}

void TLanguageManager::ApplyFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    std::unique_ptr<TXmlElement> root;
    try {
        root = Xml::LoadFile(path);
    } catch (const std::exception&) {
        return;  // an unreadable or malformed file leaves every text as it is
    }
    // An element whose form does not exist yet is skipped, so whoever creates a form later must
    // call TranslateAll again, as the main window does.
    const QList<QObject*> forms = ApplicationForms();
    for (int i = 0; i < root->ChildCount(); ++i) {
        const TXmlElement& element = *root->Child(i);
        // Several windows of one kind may be open (the about box and the splash).
        for (QObject* form : forms)
            if (form->objectName().compare(element.Name, Qt::CaseInsensitive) == 0)
                Translator::ApplyElement(form, element);
    }
}

void TLanguageManager::TranslateAll()
{
    if (m_current.isEmpty())
        return;
    ApplyFile(m_folder + QLatin1Char('/') + m_current + Extension);
    LoadPluginLanguage(m_host.BoundPlugin ? m_host.BoundPlugin() : nullptr);
    // Comes after ApplyFile, so that the captions are read from the messages once the file has
    // been applied.
    if (auto* real = dynamic_cast<TQtDialogs*>(&Dialogs()))
        real->Captions.insert(DialogCaptions());
}

void TLanguageManager::LoadPluginLanguage(ITesseraPlugIn* plugin)
{
    if (!plugin || m_current.isEmpty())
        return;
    // The plug-in's forms belong to the application: the host applies the file to them, and
    // the plug-in applies it to its own module (its messages).
    ApplyFile(m_folder + QLatin1Char('/') + plugin->GetPluginCode() + QLatin1Char('/') + m_current + Extension);
    // The plug-in gets just the folder's last name: "/opt/x/Languages" becomes "Languages/".
    plugin->LoadLanguage(QDir(m_folder).dirName() + QLatin1Char('/'), m_current);
}

QHash<QString, QString> TLanguageManager::DialogCaptions() const
{
    // Holds copies of the texts, so it must be built anew after each translation.
    QHash<QString, QString> captions;
    for (const auto& [key, message] : m_messages.Entries())
        if (std::find(std::begin(DialogCaptionKeys), std::end(DialogCaptionKeys), key) != std::end(DialogCaptionKeys))
            captions.insert(key, *message);
    return captions;
}
