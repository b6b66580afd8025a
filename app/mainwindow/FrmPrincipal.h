#pragma once
// The main window: widgets and gestures over the document controller (app/document) and the
// plug-in binding (app/pluginhost). It holds the project tree with its gauge, the places of
// the explorer panes and of the photo panel, the menus, the title and the recent-projects menu,
// and runs the start-up sequence (splash, then New or the file named on the command line).
// Commands change the project only: the gauge follows the project's announcements and the
// commands' states follow the tree's and the selection's (TSelectionContext).

#include "app/document/Document.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/SelectionContext.h"
#include "app/photopanel/PhotoPanel.h"
#include "app/pluginhost/windows/FormPanel.h"
#include "app/pluginhost/windows/ModalRunner.h"

#include <QMainWindow>
#include <QPointer>

class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolBar;
class QTreeView;
class TFrmGenerate;
class TExplorerPanes;
class TFrmClassify;
class TFrmNewProject;
class TFrmSort;
class TFrmClock;
class TLanguageManager;
class TPhotoTreeModel;
class TPreviewImage;
class TFileListViews;
class TFileStates;
class TNodeLook;
class TTreePlan;
class TTreeDrop;
class TViewKeeper;

struct TMainWindowOptions {
    QString PluginFolder;             // empty: InstallLayout::PluginFolder()
    int SplashMilliseconds = 3000;    // 0: no splash
    QString StartFile;                // opened at start instead of asking for a new project
    TShowModal ShowModal = ExecModal; // how modal windows are shown
    QString LanguageFolder;           // empty: Languages in InstallLayout::DataFolder()
};

class TFrmPrincipal : public QMainWindow, private IPluginView, private IDocumentView {
    Q_OBJECT
public:
    explicit TFrmPrincipal(TMainWindowOptions options = {}, QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    ITesseraPlugIn* CurrentPlugin() const { return m_document.Plugin(); }
    TDocument& Document() { return m_document; }
    TProject& Project() { return m_document.Project(); }
    TProjectFile& ProjectFile() { return m_document.File(); }
    const TPluginManager& PluginManager() const { return m_plugins; }
    const TMainActions& Actions() const { return m_actions; }
    const TMainMessages& Messages() const { return m_messages; }
    QString OpenFilter() const { return m_openFilter; }
    TLanguageManager& Language() const { return *m_language; }
    bool SplashDone() const { return m_splashDone; }
    TFrmNewProject* NewProjectDialog() const { return m_newProject; }
    TPhotoPanel& PhotoPanel() { return m_photoPanel; }
    TTreeDrop& TreeDrop() const { return *m_drop; }
    TFileStates& FileStates() const { return *m_fileStates; }
    TFileListViews& FileListViews() const { return *m_fileListViews; }

    // Applies the catalogue's titles and button captions to the real message boxes.
    void ApplyDialogCaptions();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The panes, each with its own connections, then the splitters that hold them.
    void BuildLayout();
    QWidget* BuildTreePane();
    void BuildTreePlan();
    void BuildExplorerPane();
    QWidget* BuildPhotoPanel();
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
    void OpenRecent(const QString& fileName);

    // Start-up: plug-ins, the splash (it closes itself), then the first project.
    void LoadPlugins();
    void StartUp();
    void OpenFirstProject();

    // Commands.
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void AddDirectory();
    void DeleteItems();
    void SetRotation(quint8 code);
    void Generate();
    void UndoGenerate();
    void CheckRun();
    void ApplyPhotoValue();
    void CancelPhotoValue();
    void SortDirectory();
    void Classify();
    void ClockCorrections();
    void About();

    // IPluginView: the window's part in binding and in the plug-in's messages.
    void ReleaseValueForm() override;
    void EmbedValueForm(ITesseraPlugIn* plugin) override;
    void ShowProjectForm(ITesseraPlugIn* plugin) override;
    void LoadPluginLanguage(ITesseraPlugIn* plugin) override;
    void PluginBound() override;
    void ValueChanged() override;
    void RefreshPreview() override;
    void Information(const TInformationGenerate& info) override;
    void CaptionsChanged() override;
    ITesseraPlugIn* PendingPlugin() override;

    // IDocumentView: the dialogs the document asks for.
    ITesseraPlugIn* ChooseProjectType() override;
    QString OpenFileName() override;
    QString SaveFileName(ITesseraPlugIn* plugin) override;
    int ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode) override;
    void FileChanged() override;

    // The commands follow a new selection at once; the photo panel once per event-loop turn.
    void SelectionChanged();
    void NodeSelectionChanged();
    void SetTreeLocked(bool locked);
    TFrmNewProject& NewProjectWindow();

    TMainWindowOptions m_options;
    TMainMessages m_messages;
    TPluginManager m_plugins;
    TDocument m_document{m_messages, m_plugins, *this, *this};
    TMainActions m_actions{this};
    TPhotoTreeModel* m_model = nullptr;
    TSelectionContext* m_selection = nullptr;
    TPhotoPanel m_photoPanel{m_document.Project()};
    bool m_selectionChangePending = false;
    bool m_treeLocked = false;
    // The tree's drops, looks, missing-file states and view upkeep; the file list's views.
    TFileStates* m_fileStates = nullptr;
    std::unique_ptr<TNodeLook> m_look;
    TTreePlan* m_treePlan = nullptr;
    TTreeDrop* m_drop = nullptr;
    TViewKeeper* m_viewKeeper = nullptr;
    TFileListViews* m_fileListViews = nullptr;

    QString m_openFilter;          // "name|pattern" pairs, built once after loading
    bool m_pluginsLoaded = false;
    bool m_splashDone = false;
    QPointer<QObject> m_previewWidthPending;  // the preview's stored width waits for its first showing
    QList<int> m_storedPanelSizes;  // PnlFichier height, LstPhotos width, PnlPreview width (-1: none)
    TLanguageManager* m_language = nullptr;

    TFrmNewProject* m_newProject = nullptr;
    TFrmSort* m_sort = nullptr;          // created on first use and kept
    TFrmClock* m_clock = nullptr;        // created on first use and kept
    TFrmClassify* m_classify = nullptr;  // created on first use and kept
    QPointer<TFrmGenerate> m_generate;

    // Widgets named as the language files address them.
    QToolBar* ToolBar1;
    QSplitter* PnlMain;
    QSplitter* PnlFichier;
    TExplorerPanes* PnlExplorer;
    QTreeView* LstPhotos;
    QProgressBar* LblTaille;
    QSplitter* PnlPlugin;
    QFrame* PnlPreview;
    TPreviewImage* ImgPreview;
    TFormPanel* PnlPictureOption;
    QWidget* PnlButtonsPost;
    QMenu* MnuRecentDocument;
    QMenu* MnuLanguage;
};
