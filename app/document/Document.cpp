/*
 * Carries one project through new, open, save and a generation run, asking the view for files and
 * project types. CheckSaveChanges compares the project with its saved state and keeps the text it
 * built, which New then uses to offer the old project's items to the new one; it has to run before
 * New for that offer. Around a run, RunProjectXml supplies the project's text and
 * ImportGeneratedItems takes back the plug-in's items and records the outcome in the journal. File
 * names are set through SetCurrentFile, which also notifies the view.
 */
#include "app/document/Document.h"
#include "app/project/WaitCursor.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/journal/Journal.h"
#include "platform/settings/StoredSettings.h"
#include "platform/xml/Xml.h"

TDocument::TDocument(const TMainMessages& messages, const TPluginManager& plugins, IPluginView& pluginView,
                     IDocumentView& view)
    : m_messages(messages), m_plugins(plugins), m_view(view), m_project(messages, RegionalSettings::System()),
      m_binding(m_project, pluginView)
{
}

QString TDocument::Title(const QString& appTitle) const
{
    if (!m_file.CurrentFileName.isEmpty())
        return appTitle + QStringLiteral(" - ") + m_file.CurrentFileName;
    if (ITesseraPlugIn* plugin = m_project.Plugin())
        return appTitle + QStringLiteral(" - ") + m_messages.NewProject + QLatin1Char(' ') + plugin->GetProjectTypeName();
    return appTitle;
}

void TDocument::SetCurrentFile(const QString& fileName)
{
    m_file.CurrentFileName = fileName;
    m_view.FileChanged();
}

void TDocument::BindPlugin(ITesseraPlugIn* plugin)
{
    // The binding gets the plug-in with both its controls. A plug-in newly bound starts an unnamed
    // project, while binding null leaves the file name as it is.
    m_binding.Bind(plugin, m_plugins.RecountControlOf(plugin), m_plugins.ControlOf(plugin));
    if (plugin)
        SetCurrentFile(QString());
}

int TDocument::ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode)
{
    return lines.isEmpty() ? 0 : m_view.ShowMissingFiles(lines, mode);
}

bool TDocument::CheckSaveChanges()
{
    if (!m_project.Plugin())
        return true;
    m_lastProjectText = m_file.BuildProjectXml(false);
    QString savedText = m_newProjectSnapshot;
    if (!m_file.CurrentFileName.isEmpty()) {
        try {
            savedText = Xml::WriteDocument(*Xml::LoadFile(m_file.CurrentFileName));
        } catch (const EMarrowbyError&) {
            savedText.clear();  // the saved file is gone or unreadable: treat the project as changed
        }
    }
    if (savedText == m_lastProjectText)
        return true;
    switch (Dialogs().MessageDlg(m_messages.ProjectModified + QStringLiteral("\r\n") + m_messages.Saveit,
                                 TMsgDlgType::Confirmation, mbYes | mbNo | mbCancel)) {
    case mrYes:
        return Save();  // go on only when the project really was saved
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TDocument::New()
{
    ITesseraPlugIn* plugin = m_view.ChooseProjectType();
    if (!plugin)
        return;
    BindPlugin(plugin);
    m_project.AddRootPhotoNode();
    // Taken with the root node in place but before any import: an untouched new project matches it
    // and closes without a question, while imported items count as a change.
    m_newProjectSnapshot = m_file.BuildProjectXml(false);

    const QString openingTag = QStringLiteral("<MarrowbyTools FileType=\"%1\">").arg(Xml::Escape(plugin->GetFileType()));
    if (!m_lastProjectText.isEmpty() && !m_lastProjectText.contains(openingTag)
        && Dialogs().MessageDlg(m_messages.IsAddOldProjectFiles, TMsgDlgType::Confirmation, mbYes | mbNo) == mrYes) {
        TWaitCursor wait;
        m_file.ImportItems(m_lastProjectText);
    }
    // Dropped after one use, so a later New does not offer the same items again unless
    // CheckSaveChanges fills it anew.
    m_lastProjectText.clear();
    m_project.RecountProject();
}

void TDocument::Open(const QString& fileName)
{
    m_file.ReadProjectFile(fileName);
    SetCurrentFile(fileName);
}

bool TDocument::OpenWithDialog()
{
    const QString fileName = m_view.OpenFileName();
    if (fileName.isEmpty())
        return false;
    Open(fileName);
    return true;
}

bool TDocument::Save()
{
    if (m_file.CurrentFileName.isEmpty())
        return SaveAs();
    SaveTo(m_file.CurrentFileName);
    return true;
}

bool TDocument::SaveAs()
{
    ITesseraPlugIn* plugin = m_project.Plugin();
    if (!plugin)
        return false;
    const QString fileName = m_view.SaveFileName(plugin);
    if (fileName.isEmpty())
        return false;
    SaveTo(fileName);
    return true;
}

void TDocument::SaveTo(QString fileName)
{
    // The name really written may differ from the one asked for; it becomes the current file, so
    // the next Save goes there.
    const QString written = m_file.SaveToProjectFile(fileName);
    SetCurrentFile(written);
    StoreRecentFiles();
    if (written != fileName)
        Dialogs().MessageDlg(FormatMessage(m_messages.ProjectSavedBeside, {fileName, written}), TMsgDlgType::Warning, mbOK);
}

void TDocument::LoadRecentFiles()
{
    m_file.RecentFiles = MainWindowSettings::RecentProjects.Read().mid(0, TProjectFile::RecentFilesMaximum);
}

void TDocument::StoreRecentFiles() const { MainWindowSettings::RecentProjects.Write(m_file.RecentFiles); }

QString TDocument::RunProjectXml()
{
    if (IGenerationControl* control = m_plugins.ControlOf(Plugin())) {
        control->SetProjectName(FileName());
        control->SetProjectText(m_file.BuildProjectXml(false));
    }
    return m_file.BuildProjectXml(true);
}

bool TDocument::ImportGeneratedItems()
{
    ITesseraPlugIn* plugin = m_project.Plugin();
    if (!plugin)
        return false;
    // Whatever the project becomes, the run's journal learns it: undo gives the project back
    // only while it is still the one the run left.
    struct TRecordResult {
        TDocument& document;
        // Runs on each way out from here, even when no items came back or an exception passes, and
        // after the items are replaced, so the digest is of the final project.
        ~TRecordResult() { document.RecordRunResult(); }
    } record{*this};
    const QString items = plugin->GetGeneratedItems();
    if (items.isEmpty())
        return false;
    TWaitCursor wait;
    // The items come as a fragment; the wrapping gives them the single root an XML document needs.
    m_file.ReplaceItems(QStringLiteral("<MarrowbyTools>") + items + QStringLiteral("</MarrowbyTools>"));
    m_project.RecountProject();
    return true;
}

QByteArray TDocument::ProjectDigest()
{
    return Journal::ProjectDigest(Xml::DocumentBytes(m_file.BuildProjectXml(false)));
}

void TDocument::RecordRunResult()
{
    IGenerationControl* control = m_plugins.ControlOf(Plugin());
    const QString journal = control ? control->LastJournal() : QString();
    if (journal.isEmpty())
        return;
    // Reached from a destructor, where an escaping exception would end the program; the digest is
    // therefore computed inside the try too.
    try {
        Journal::RecordProjectResult(journal, ProjectDigest());
    } catch (const EMarrowbyError&) {
        // Values a file cannot carry: undo will find the project changed and ask.
    }
}

void TDocument::RestoreProject(const QString& projectText)
{
    // Kept aside first and set again after, so the project stays tied to its file whatever the
    // restore did to the name.
    const QString fileName = m_file.CurrentFileName;
    m_file.RestoreProject(projectText);
    SetCurrentFile(fileName);
}
