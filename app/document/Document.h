#pragma once
// The open document without a window: the project with its file, the bound plug-in, New,
// Open and Save with the unsaved-changes question, the recent projects, and taking up a run's
// result. The main window and the headless run drive the same controller; what only a window
// can do (choose a type, pick a file, show the missing files) arrives through IDocumentView.

#include "app/pluginhost/PluginBinding.h"
#include "app/pluginhost/PluginManager.h"
#include "app/project/ProjectFile.h"

// What the document asks of the program around it.
class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    // The new-project dialog: the chosen plug-in, nullptr when cancelled.
    virtual ITesseraPlugIn* ChooseProjectType() { return nullptr; }
    // File dialogs; an empty text when cancelled.
    virtual QString OpenFileName() { return {}; }
    virtual QString SaveFileName(ITesseraPlugIn*) { return {}; }
    // The missing-file log; answers mrAbort for "abort" / "ignore", anything else to go on.
    virtual int ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode) = 0;
    // The current file or the recent list changed (title, menu).
    virtual void FileChanged() {}
};

class TDocument : public IProjectHost {
public:
    TDocument(const TMainMessages& messages, const TPluginManager& plugins, IPluginView& pluginView,
              IDocumentView& view);

    TProject& Project() { return m_project; }
    TProjectFile& File() { return m_file; }
    TPluginBinding& Binding() { return m_binding; }
    ITesseraPlugIn* Plugin() const { return m_project.Plugin(); }
    QString FileName() const { return m_file.CurrentFileName; }
    // "App - file", "App - <new project> <type>" or "App" alone without a project.
    QString Title(const QString& appTitle) const;

    // True when the caller may go on: the project is unchanged, was saved, or the user chose
    // not to save it.
    bool CheckSaveChanges();
    // A new project of the type the user chooses (no question asked here); with a previous
    // project of another type, offers to carry its photos over.
    void New();
    // Reads a project file (errors throw and leave the open project as it was).
    void Open(const QString& fileName);
    // Asks for a file and opens it; false when the file dialog was cancelled.
    bool OpenWithDialog();
    // Save and Save as: false when nothing was written because the user cancelled. A project
    // file another program changed since it was read is left alone: the project goes beside
    // it (TProjectFile::SaveToProjectFile), which becomes the current file, and the user is told.
    bool Save();
    bool SaveAs();
    void SaveTo(QString fileName);  // a copy: Save passes the current name, which saving changes

    // Recent projects, newest first, kept in the user's settings.
    const QStringList& RecentFiles() const { return m_file.RecentFiles; }
    void LoadRecentFiles();
    void StoreRecentFiles() const;

    // The project text a run gets (missing photos asked about); the plug-in's run control
    // first learns which project file the run belongs to.
    QString RunProjectXml();

    // Replaces the tree by the plug-in's result of the last run, when it gives one; a result
    // that does not read, or whose values the plug-in refuses, leaves the tree as it was (the
    // error goes to the caller). True when the tree changed.
    bool ImportGeneratedItems();

    // The digest of the project's document as a save would write it (Journal::ProjectDigest).
    QByteArray ProjectDigest();
    // Puts the project back as a run's journal kept it (undo), the file name kept; a text that
    // does not read leaves the project as it was (the error goes to the caller).
    void RestoreProject(const QString& projectText);

    // IProjectHost
    QList<ITesseraPlugIn*> LoadedPlugins() const override { return m_plugins.Plugins(); }
    void BindPlugin(ITesseraPlugIn* plugin) override;
    int ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode) override;

private:
    void SetCurrentFile(const QString& fileName);
    void RecordRunResult();

    const TMainMessages& m_messages;
    const TPluginManager& m_plugins;
    IDocumentView& m_view;
    TProject m_project;
    TProjectFile m_file{m_project, this};
    TPluginBinding m_binding;
    QString m_lastProjectText;     // the text of the last change check; carried into a New of another type
    QString m_newProjectSnapshot;  // the project right after New: the reference while never saved
};
