#pragma once
// The main window: the project tree with its gauge, the places of the explorer panes and of
// the photo panel, the commands of the File, Edit and Execute menus, the window title, the
// recent projects, the plug-in host side (loading, binding, the five plug-in events) and the
// start-up sequence (splash, then New or the file named on the command line).

#include "app/mainwindow/MainActions.h"
#include "app/pluginhost/FormPanel.h"
#include "app/pluginhost/ModalRunner.h"
#include "app/pluginhost/PluginManager.h"
#include "app/project/ProjectFile.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolBar;
class QTreeView;
class TFrmGenerate;
class TFrmNewProject;
class TPhotoTreeModel;

struct TMainWindowOptions {
    QString PluginFolder;             // empty: InstallLayout::PluginFolder()
    int SplashMilliseconds = 3000;    // 0: no splash
    QString StartFile;                // opened at start instead of asking for a new project
    TShowModal ShowModal = ExecModal; // how modal windows are shown
};

class TFrmPrincipal : public QMainWindow, public IProjectHost {
    Q_OBJECT
public:
    explicit TFrmPrincipal(TMainWindowOptions options = {}, QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // True when the caller may go on: the project is unchanged, was saved, or the user chose
    // not to save it.
    bool CheckSaveChanges();
    void SetCurrentFile(const QString& fileName);
    // Reads a project file (errors throw and leave the open project as it was).
    void OpenProject(const QString& fileName);

    ITesseraPlugIn* CurrentPlugin() const { return m_project.Plugin(); }
    TProject& Project() { return m_project; }
    TProjectFile& ProjectFile() { return m_file; }
    const TPluginManager& PluginManager() const { return m_plugins; }
    const TMainActions& Actions() const { return m_actions; }
    const TMainMessages& Messages() const { return m_messages; }
    QString OpenFilter() const { return m_openFilter; }
    bool SplashDone() const { return m_splashDone; }
    TFrmNewProject* NewProjectDialog() const { return m_newProject; }

    // IProjectHost
    QList<ITesseraPlugIn*> LoadedPlugins() const override { return m_plugins.Plugins(); }
    void BindPlugin(ITesseraPlugIn* plugin) override;
    int ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode) override;

    // Applies the catalogue's titles and button captions to the real message boxes.
    void ApplyDialogCaptions();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildMenus();
    void ConnectActions();
    // Runs the member as the action's command, inside the guard.
    template <class TResult>
    void Command(QAction* action, TResult (TFrmPrincipal::*run)());
    void UpdateActions();
    void UpdateGauge();
    void RestoreSettings();
    void SaveSettings() const;
    void RebuildRecentMenu();

    // Start-up.
    void LoadPlugins();
    void StartUp();

    // Commands.
    void FileNew();
    void FileOpen();
    bool OpenWithDialog();
    bool FileSave();
    bool FileSaveAs();
    void SaveTo(const QString& fileName);
    void AddDirectory();
    void DeleteItems();
    void Generate();
    void CancelPhotoValue();
    void About();

    // Plug-in side.
    void HandlePluginEvent(const class TPluginEvent& event);
    void LoadPluginLanguage(ITesseraPlugIn* plugin);
    void ImportGeneratedItems();
    void NodeSelectionChanged();
    void RefreshPreview(bool force);
    void SetTreeLocked(bool locked);
    TFrmNewProject& NewProjectWindow();
    TPhotoNode* FocusedNode() const;
    QList<TPhotoNode*> SelectedNodes() const;

    TMainWindowOptions m_options;
    TMainMessages m_messages;
    TProject m_project;
    TProjectFile m_file{m_project, this};
    TPluginManager m_plugins;
    TMainActions m_actions{this};
    TPhotoTreeModel* m_model = nullptr;

    QString m_openFilter;          // "name|pattern" pairs, built once after loading
    QString m_lastProjectText;     // the text of the last change check; carried into a New of another type
    QString m_newProjectSnapshot;  // the project right after New: the reference while never saved
    bool m_valueFormAttached = false;
    bool m_pluginsLoaded = false;
    bool m_splashDone = false;
    QPointer<QObject> m_previewWidthPending;  // the preview's stored width waits for its first showing
    QList<int> m_storedPanelSizes;  // PnlFichier height, LstPhotos width, PnlPreview width (-1: none)
    QString m_languageName;        // the applied language; empty until languages are chosen

    TFrmNewProject* m_newProject = nullptr;
    QPointer<TFrmGenerate> m_generate;

    // Widgets named as the language files address them.
    QToolBar* ToolBar1;
    QSplitter* PnlMain;
    QSplitter* PnlFichier;
    QTreeView* LstPhotos;
    QProgressBar* LblTaille;
    QSplitter* PnlPlugin;
    QLabel* PnlPreview;
    TFormPanel* PnlPictureOption;
    QWidget* PnlButtonsPost;
    QMenu* MnuRecentDocument;
    QMenu* MnuLanguage;
};
