#pragma once
// The program's languages: one language file per language in the language folder
// (<name>.lng), the plug-ins' files in a subfolder named after the plug-in's code. The menu
// offers one radio entry per file; the chosen name is stored in the settings value
// "language" and applied at the next start. Without a stored choice, or when the stored
// file is gone, the file whose name is "English" in any letter case is applied and stored.
//
// Applying a file: its root stands for the application, so each child names one of the
// program's forms (every window, and every form whose object name starts with "Frm", such
// as a plug-in's form embedded in a host panel); the main window's message registry
// ("Variables", a child of the manager) takes the catalogue's texts.

#include "app/i18n/MainMessages.h"

#include <QAction>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QActionGroup;
class QMenu;
class ITesseraPlugIn;
class TMessageRegistry;

// A language entry of the menu.
class TMenuItemLanguage : public QAction {
    Q_OBJECT
public:
    TMenuItemLanguage(const QString& languageName, QObject* parent);
    const QString LanguageName;
};

class TLanguageManager : public QObject {
    Q_OBJECT
public:
    struct THost {
        std::function<ITesseraPlugIn*()> BoundPlugin;  // nullptr when none is bound
    };

    // Owner is the main window: its language-file element holds the registry element.
    TLanguageManager(TMainMessages& messages, QString languageFolder, THost host, QObject* owner);

    TMessageRegistry& Variables() const { return *m_variables; }
    QString LanguageFolder() const { return m_folder; }
    QString CurrentLanguage() const { return m_current; }
    QList<TMenuItemLanguage*> Entries() const { return m_entries; }

    // Registers the catalogue, fills Menu with one entry per language file and applies the
    // stored language (or the English fallback).
    void BuildLanguageMenu(QMenu* menu);
    void ApplyLanguage(TMenuItemLanguage* entry);
    // The entries' click: stores the choice for the next start.
    void ChooseLanguage(TMenuItemLanguage* entry);
    // The current language applied to every form, the bound plug-in and the message boxes.
    void TranslateAll();
    void LoadPluginLanguage(ITesseraPlugIn* plugin);
    // The titles, buttons and long-message texts of the program's message boxes, by key.
    QHash<QString, QString> DialogCaptions() const;

private:
    void RegisterMessages();
    void ApplyFile(const QString& path);
    void SetCurrent(const QString& name);

    TMainMessages& m_messages;
    QString m_folder;
    THost m_host;
    TMessageRegistry* m_variables;
    QActionGroup* m_group;
    QList<TMenuItemLanguage*> m_entries;
    QString m_current;
};
