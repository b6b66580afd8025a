#include "app/mainwindow/FrmPrincipal.h"
#include "app/explorer/ActivatedFile.h"
#include "app/explorer/ExplorerPanes.h"
#include "app/mainwindow/FrmAbout.h"
#include "app/mainwindow/PhotoTreeModel.h"
#include "app/mainwindow/WindowSettings.h"
#include "app/organise/FrmClassify.h"
#include "app/organise/FrmSort.h"
#include "app/organise/Organise.h"
#include "app/pluginhost/CommandGuard.h"
#include "app/pluginhost/FrmGenerate.h"
#include "app/pluginhost/FrmLogError.h"
#include "app/pluginhost/FrmNewProject.h"
#include "app/pluginhost/OpenFilter.h"
#include "app/pluginhost/PlanReport.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/install/InstallLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString AppTitle = QStringLiteral("MarrowbyTools");

template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Gives the first panel of a laid-out splitter its stored size and the second one what is
// left beside the others. Answers false when the splitter has no size yet.
bool RestoreFirstSize(QSplitter* splitter, int size)
{
    QList<int> sizes = splitter->sizes();
    if (size < 0 || sizes.size() < 2)
        return true;
    int total = 0;
    for (int s : sizes)
        total += s;
    if (total <= 0)
        return false;
    const int others = total - sizes[0] - sizes[1];
    sizes[0] = qMin(size, total - others);
    sizes[1] = total - others - sizes[0];
    splitter->setSizes(sizes);
    return true;
}

// Applies a stored first-panel size once, after the splitter has its real size and shows its
// first panel; deletes itself when done.
class TFirstSizeOnLayout : public QObject {
public:
    TFirstSizeOnLayout(QSplitter* splitter, int size) : QObject(splitter), m_splitter(splitter), m_size(size)
    {
        setObjectName(QStringLiteral("FirstSizePending"));  // tests wait for it to be gone
        splitter->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool relaid = event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest;
        if (relaid && !m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] {  // once the splitter has laid its panels out
                m_scheduled = false;
                if (m_splitter->widget(0)->isVisible() && RestoreFirstSize(m_splitter, m_size))
                    deleteLater();
            });
        }
        return false;
    }

private:
    QSplitter* m_splitter;
    int m_size;
    bool m_scheduled = false;
};
} // namespace

TFrmPrincipal::TFrmPrincipal(TMainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(AppTitle);
    if (!m_options.ShowModal)
        m_options.ShowModal = ExecModal;
    PublishDialogs(this);  // before any plug-in is initialised: they adopt this seam
    ApplyDialogCaptions();
    // The message catalogue is registered with the translator here once it exists; until then
    // the French defaults of TMainMessages stand and MnuLanguage stays empty.
    BuildLayout();
    BuildMenus();
    ConnectActions();
    RestoreSettings();
    RebuildRecentMenu();
    UpdateGauge();
    UpdateActions();
}

TFrmPrincipal::~TFrmPrincipal()
{
    // The model observes the project's tree, a member that goes before the window's children.
    LstPhotos->setModel(nullptr);
    delete m_model;
    // The plug-ins' forms go back to their owners before the libraries are unloaded.
    PnlPictureOption->ReleaseForms();
    if (m_newProject)
        m_newProject->ReleaseForms();
    Project().AttachPlugin(nullptr);
    m_plugins.UnloadAll();
}

// ---- layout --------------------------------------------------------------------------------

void TFrmPrincipal::BuildLayout()
{
    ToolBar1 = Named(addToolBar(QStringLiteral("ToolBar1")), "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setStatusBar(Named(new QStatusBar(this), "StatusBar"));

    // The project tree with its gauge.
    auto* treePane = Named(new QWidget(this), "PnlPhotos");
    LstPhotos = Named(new QTreeView(treePane), "LstPhotos");
    LstPhotos->setHeaderHidden(true);
    LstPhotos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstPhotos->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_model = new TPhotoTreeModel(Project(), this);
    LstPhotos->setModel(m_model);
    LblTaille = Named(new QProgressBar(treePane), "LblTaille");
    LblTaille->setRange(0, GaugeMaximum);
    LblTaille->setTextVisible(true);
    LblTaille->setAlignment(Qt::AlignCenter);
    auto* treeLayout = new QVBoxLayout(treePane);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(LstPhotos);
    treeLayout->addWidget(LblTaille);

    // The explorer panes: path box, their small toolbar, folder tree and file list.
    PnlExplorer = new TExplorerPanes(m_messages, this);
    connect(PnlExplorer, &TExplorerPanes::FileActivated, this, [this](const QString& path) {
        RunGuarded([&] { AddActivatedFile(Project(), FocusedNode(), path); });
        UpdateGauge();
    });

    PnlFichier = Named(new QSplitter(Qt::Horizontal, this), "PnlFichier");
    PnlFichier->addWidget(treePane);
    PnlFichier->addWidget(PnlExplorer);
    PnlFichier->setStretchFactor(1, 1);

    // The photo panel: preview, the plug-in's values form, the "Valider"/"Annuler" bar.
    PnlPreview = Named(new QLabel(this), "PnlPreview");
    PnlPreview->setAlignment(Qt::AlignCenter);
    PnlPreview->setMinimumWidth(120);
    PnlPreview->setFrameShape(QFrame::StyledPanel);
    PnlPreview->setToolTip(QStringLiteral("Rafraichir image"));
    PnlPictureOption = new TFormPanel(QStringLiteral("PnlPictureOption"), this);
    PnlPictureOption->OnFit = [this](int w, int h) {
        if (ITesseraPlugIn* plugin = CurrentPlugin(); plugin && m_document.Binding().ValueFormAttached())
            RunGuarded([&] { plugin->FitValueForm(w, h); });
    };
    PnlButtonsPost = Named(new QWidget(this), "PnlButtonsPost");
    auto* buttonsLayout = new QVBoxLayout(PnlButtonsPost);
    for (auto [name, action] : {std::pair{"BtnOk", m_actions.ActApplyPhotoValue},
                                std::pair{"BtnCancel", m_actions.ActCancelPhotoValue}}) {
        auto* button = Named(new QPushButton(action->text(), PnlButtonsPost), name);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        button->setEnabled(action->isEnabled());
        buttonsLayout->addWidget(button);
    }
    buttonsLayout->addStretch();
    PnlButtonsPost->hide();

    PnlPlugin = Named(new QSplitter(Qt::Horizontal, this), "PnlPlugin");
    PnlPlugin->addWidget(PnlPreview);
    PnlPlugin->addWidget(PnlPictureOption);
    PnlPlugin->addWidget(PnlButtonsPost);
    PnlPlugin->setStretchFactor(1, 1);

    PnlMain = Named(new QSplitter(Qt::Vertical, this), "PnlMain");
    PnlMain->addWidget(PnlFichier);
    PnlMain->addWidget(PnlPlugin);
    PnlMain->setStretchFactor(1, 1);
    setCentralWidget(PnlMain);
    resize(900, 640);
    // Preview and values show only while a node has the focus.
    PnlPreview->hide();
    PnlPictureOption->hide();

    connect(m_model, &TPhotoTreeModel::ExpandIndex, LstPhotos, &QTreeView::expand);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFrmPrincipal::UpdateActions);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TFrmPrincipal::UpdateActions);
    connect(LstPhotos->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFrmPrincipal::NodeSelectionChanged);
}

void TFrmPrincipal::BuildMenus()
{
    const TMainActions& a = m_actions;
    QMenu* file = Named(menuBar()->addMenu(QStringLiteral("&Fichier")), "MnuFile");
    file->addAction(a.ActFileNew);
    file->addAction(a.ActFileOpen);
    MnuRecentDocument = Named(file->addMenu(QStringLiteral("Réouvrir")), "MnuRecentDocument");
    file->addAction(a.ActFileSave);
    file->addAction(a.ActFileSaveAs);
    file->addSeparator();
    file->addAction(a.ActFileQuit);
    QMenu* edit = Named(menuBar()->addMenu(QStringLiteral("&Edition")), "MnuEdit");
    edit->addAction(a.ActAddDirectory);
    edit->addAction(a.ActDeleteItem);
    QMenu* execute = Named(menuBar()->addMenu(QStringLiteral("Exécution")), "MnuExecute");
    execute->addAction(a.ActGenerate);
    MnuLanguage = Named(menuBar()->addMenu(QStringLiteral("Langues")), "MnuLanguage");
    QMenu* about = Named(menuBar()->addMenu(QStringLiteral("?")), "MnuAbout");
    about->addAction(a.ActAbout);

    // The tree's popup.
    auto* popup = Named(new QMenu(this), "MnuPhoto");
    popup->addActions({a.ActAddDirectory, a.ActDeleteItem, a.ActSortDirectory, a.ActClassify});
    QMenu* rotation = Named(popup->addMenu(a.ActRotate->text()), "MnuRotation");
    rotation->addActions({a.ActRotateAuto, a.ActRotateTop, a.ActRotateLeft, a.ActRotateRight, a.ActRotateBottom});
    LstPhotos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LstPhotos, &QWidget::customContextMenuRequested, popup,
            [this, popup](const QPoint& at) { popup->popup(LstPhotos->viewport()->mapToGlobal(at)); });

    const QStyle* s = style();
    a.ActFileNew->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    a.ActFileOpen->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    a.ActFileSave->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    a.ActGenerate->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
    a.ActAddDirectory->setIcon(s->standardIcon(QStyle::SP_FileDialogNewFolder));
    a.ActDeleteItem->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    ToolBar1->addActions({a.ActFileNew, a.ActFileOpen, a.ActFileSave});
    ToolBar1->addSeparator();
    ToolBar1->addAction(a.ActGenerate);
    ToolBar1->addSeparator();
    ToolBar1->addActions({a.ActAddDirectory, a.ActDeleteItem, a.ActSortDirectory, a.ActClassify});
}

template <class TResult>
void TFrmPrincipal::Command(QAction* action, TResult (TFrmPrincipal::*run)())
{
    connect(action, &QAction::triggered, this, [this, run] {
        RunGuarded([this, run] { (this->*run)(); });
        UpdateGauge();
        UpdateActions();
    });
}

void TFrmPrincipal::ConnectActions()
{
    const TMainActions& a = m_actions;
    Command(a.ActFileNew, &TFrmPrincipal::FileNew);
    Command(a.ActFileOpen, &TFrmPrincipal::FileOpen);
    Command(a.ActFileSave, &TFrmPrincipal::FileSave);
    Command(a.ActFileSaveAs, &TFrmPrincipal::FileSaveAs);
    connect(a.ActFileQuit, &QAction::triggered, this, &QWidget::close);
    Command(a.ActAddDirectory, &TFrmPrincipal::AddDirectory);
    Command(a.ActDeleteItem, &TFrmPrincipal::DeleteItems);
    Command(a.ActGenerate, &TFrmPrincipal::Generate);
    Command(a.ActCancelPhotoValue, &TFrmPrincipal::CancelPhotoValue);
    Command(a.ActSortDirectory, &TFrmPrincipal::SortDirectory);
    Command(a.ActClassify, &TFrmPrincipal::Classify);
    Command(a.ActAbout, &TFrmPrincipal::About);
}

void TFrmPrincipal::UpdateActions()
{
    const TMainActions& a = m_actions;
    const bool bound = CurrentPlugin() != nullptr;
    for (QAction* action : {a.ActFileSave, a.ActFileSaveAs, a.ActAddDirectory, a.ActGenerate})
        action->setEnabled(bound);
    TPhotoNode* focused = FocusedNode();
    a.ActDeleteItem->setEnabled(focused && focused != Project().ProjectRoot());
    a.ActSortDirectory->setEnabled(focused != nullptr);
    a.ActClassify->setEnabled(focused != nullptr);
    // Applying the values form's edits and rotating arrive with the photo panel and the
    // rotation tools.
    for (QAction* action : {a.ActApplyPhotoValue, a.ActRotate, a.ActRotateAuto,
                            a.ActRotateTop, a.ActRotateLeft, a.ActRotateRight, a.ActRotateBottom})
        action->setEnabled(false);
}

void TFrmPrincipal::UpdateGauge()
{
    const TGaugeState& g = Project().Gauge();
    LblTaille->setValue(int(qBound<qint64>(0, g.Position, qint64(GaugeMaximum))));
    LblTaille->setFormat(g.Caption);
    LblTaille->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, "
                                            "y2:0, stop:0 %1, stop:1 %2); }")
                                 .arg(g.StartColor.name(), g.EndColor.name()));
}

// ---- settings ------------------------------------------------------------------------------

void TFrmPrincipal::RestoreSettings()
{
    using namespace WindowSettings;
    restoreGeometry(Geometry.Read().toByteArray());
    restoreState(State.Read().toByteArray());
    m_storedPanelSizes = {FichierHeight.Read().toInt(), PhotosWidth.Read().toInt(), PreviewWidth.Read().toInt()};
    new TFirstSizeOnLayout(PnlMain, m_storedPanelSizes[0]);
    new TFirstSizeOnLayout(PnlFichier, m_storedPanelSizes[1]);
    m_previewWidthPending = new TFirstSizeOnLayout(PnlPlugin, m_storedPanelSizes[2]);
    m_document.LoadRecentFiles();
}

void TFrmPrincipal::SaveSettings() const
{
    using namespace WindowSettings;
    Geometry.Write(saveGeometry());
    State.Write(saveState());
    FichierHeight.Write(PnlMain->sizes().value(0));
    PhotosWidth.Write(PnlFichier->sizes().value(0));
    PreviewWidth.Write(m_previewWidthPending ? m_storedPanelSizes.value(2) : PnlPlugin->sizes().value(0));
    m_document.StoreRecentFiles();
}

void TFrmPrincipal::RebuildRecentMenu()
{
    MnuRecentDocument->clear();
    const QStringList& recent = m_document.RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString name = recent.at(i);
        QAction* item = MnuRecentDocument->addAction(QStringLiteral("&%1 %2").arg(i).arg(name));
        connect(item, &QAction::triggered, this, [this, name] { OpenRecent(name); });
    }
    MnuRecentDocument->setEnabled(!recent.isEmpty());
}

void TFrmPrincipal::OpenRecent(const QString& fileName)
{
    RunGuarded([&] {
        if (m_document.CheckSaveChanges())
            m_document.Open(fileName);
    });
    UpdateGauge();
    UpdateActions();
}

void TFrmPrincipal::ApplyDialogCaptions()
{
    auto* real = dynamic_cast<TQtDialogs*>(&Dialogs());
    if (!real)
        return;
    for (const auto& [key, message] : m_messages.Entries())
        if (key.startsWith(QLatin1String("MsgDlg")))
            real->Captions.insert(key, *message);
}

// ---- start-up ------------------------------------------------------------------------------

void TFrmPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_pluginsLoaded)
        return;
    m_pluginsLoaded = true;
    LoadPlugins();
    QTimer::singleShot(100, this, &TFrmPrincipal::StartUp);
}

void TFrmPrincipal::LoadPlugins()
{
    const QString folder =
        m_options.PluginFolder.isEmpty() ? InstallLayout::PluginFolder() : m_options.PluginFolder;
    m_plugins.LoadPlugins(folder, this);
    RunGuarded([this] { m_openFilter = BuildOpenFilter(m_messages, m_plugins.Plugins()); });
}

void TFrmPrincipal::StartUp()
{
    if (m_options.SplashMilliseconds > 0) {
        auto* splash = new TFrmAbout(m_options.SplashMilliseconds, this);
        QEventLoop wait;
        connect(splash, &QObject::destroyed, &wait, &QEventLoop::quit);
        splash->show();
        wait.exec();
    }
    RunGuarded([this] {
        if (m_options.StartFile.isEmpty())
            FileNew();
        else  // a name relative to where it was launched
            m_document.Open(QFileInfo(m_options.StartFile).absoluteFilePath());
    });
    UpdateGauge();
    UpdateActions();
    m_splashDone = true;
}

// ---- File commands -------------------------------------------------------------------------

void TFrmPrincipal::FileNew()
{
    if (m_document.CheckSaveChanges())
        m_document.New();
}

void TFrmPrincipal::FileOpen()
{
    // The new-project dialog asked already before it offered its open button.
    const bool fromNewDialog = m_newProject && m_newProject->isVisible();
    if (fromNewDialog || m_document.CheckSaveChanges())
        m_document.OpenWithDialog();
}

void TFrmPrincipal::FileSave() { m_document.Save(); }

void TFrmPrincipal::FileSaveAs() { m_document.SaveAs(); }

ITesseraPlugIn* TFrmPrincipal::ChooseProjectType()
{
    TFrmNewProject& dialog = NewProjectWindow();
    dialog.SetGenerateMode(false, nullptr);
    if (m_options.ShowModal(dialog) != QDialog::Accepted)
        return nullptr;
    return dialog.SelectedPlugin();
}

QString TFrmPrincipal::OpenFileName()
{
    return Dialogs().OpenFileName(this, m_actions.ActFileOpen->toolTip(), QString(), QtFileFilter(m_openFilter));
}

QString TFrmPrincipal::SaveFileName(ITesseraPlugIn* plugin)
{
    const QString extension = plugin->GetFileExtension();
    const QString filter = QStringLiteral("%1 (*.%2)|*.%2").arg(plugin->GetProjectTypeName(), extension);
    return Dialogs().SaveFileName(this, m_actions.ActFileSaveAs->toolTip(), QString(), QtFileFilter(filter), extension);
}

void TFrmPrincipal::FileChanged()
{
    setWindowTitle(m_document.Title(AppTitle));
    RebuildRecentMenu();
    UpdateGauge();
}

void TFrmPrincipal::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    RunGuarded([&] { mayClose = m_document.CheckSaveChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    SaveSettings();
    event->accept();
}

// ---- Edit commands -------------------------------------------------------------------------

TPhotoNode* TFrmPrincipal::FocusedNode() const { return TPhotoTreeModel::NodeOf(LstPhotos->currentIndex()); }

QList<TPhotoNode*> TFrmPrincipal::SelectedNodes() const
{
    QList<TPhotoNode*> nodes;
    for (const QModelIndex& index : LstPhotos->selectionModel()->selectedIndexes())
        if (TPhotoNode* node = TPhotoTreeModel::NodeOf(index))
            nodes << node;
    return nodes;
}

void TFrmPrincipal::AddDirectory()
{
    TPhotoNode* reference = FocusedNode();
    if (!reference)
        reference = Project().ProjectRoot();
    if (reference && !reference->Data.IsFolder)
        reference = reference->Parent();
    Project().AddFolderNode(QStringLiteral("Menu"), reference, TAttachMode::AddChildLast);
    UpdateGauge();
}

void TFrmPrincipal::DeleteItems()
{
    TProject& project = Project();
    const QList<TPhotoNode*> selected = SelectedNodes();
    QList<TPhotoNode*> doomed;
    for (TPhotoNode* node : selected) {
        // The project root stays; a node inside another deleted folder goes with that folder.
        bool insideSelected = false;
        for (TPhotoNode* p = node->Parent(); p && p != project.ProjectRoot() && !insideSelected; p = p->Parent())
            insideSelected = selected.contains(p);
        if (node != project.ProjectRoot() && !insideSelected)
            doomed << node;
    }
    for (TPhotoNode* node : doomed) {
        if (TPhotoNode* parent = node->Parent())
            TProject::InvalidateNodeSize(parent);
        project.Tree().Delete(node);
    }
    project.RecountProject();
    UpdateGauge();
}

void TFrmPrincipal::SortDirectory()
{
    if (!m_sort)
        m_sort = new TFrmSort(this);
    m_sort->RestoreSettings();
    if (m_options.ShowModal(*m_sort) == QDialog::Accepted)
        SortProject(Project(), InTreeOrder(Project().Tree(), SelectedNodes()), m_sort->Options());
}

void TFrmPrincipal::Classify()
{
    if (!m_classify)
        m_classify = new TFrmClassify(m_messages.HourTimeUnit, this);
    m_classify->RestoreSettings();
    if (m_options.ShowModal(*m_classify) == QDialog::Accepted)
        ClassifyProject(Project(), InTreeOrder(Project().Tree(), SelectedNodes()), m_classify->Options());
}

void TFrmPrincipal::CancelPhotoValue()
{
    SetTreeLocked(false);
    PnlButtonsPost->hide();
}

void TFrmPrincipal::About()
{
    TFrmAbout about(0, this);
    m_options.ShowModal(about);
}

void TFrmPrincipal::SetTreeLocked(bool locked)
{
    LstPhotos->setEnabled(!locked);
    QPalette palette = LstPhotos->palette();
    palette.setColor(QPalette::Base, locked ? QColor(Qt::lightGray) : QColor(Qt::white));
    LstPhotos->setPalette(palette);
}

// ---- Generate ------------------------------------------------------------------------------

void TFrmPrincipal::Generate()
{
    ITesseraPlugIn* plugin = CurrentPlugin();
    if (!plugin)
        return;
    TFrmNewProject& review = NewProjectWindow();
    review.SetGenerateMode(true, plugin, m_messages.GenerateProject);
    const int reviewed = m_options.ShowModal(review);
    review.LstProjets->clear();  // the next New lists every plug-in again
    if (reviewed == QDialog::Accepted) {
        TFrmGenerate window(m_messages, plugin, [this]() -> QString { return ProjectFile().BuildProjectXml(true); }, this);
        m_generate = &window;
        m_options.ShowModal(window);
        m_generate = nullptr;
        // Whatever ended the run (Terminé, Abandon, the close box, an error), the project
        // follows the files it moved or renamed.
        if (window.GenerateCalled())
            RunGuarded([this] { m_document.ImportGeneratedItems(); });
        UpdateGauge();
    }
    NodeSelectionChanged();
}

// ---- plug-in host --------------------------------------------------------------------------

TFrmNewProject& TFrmPrincipal::NewProjectWindow()
{
    if (!m_newProject) {
        TFrmNewProject::THost host;
        host.Plugins = [this] { return m_plugins.Plugins(); };
        host.LoadPluginLanguage = [this](ITesseraPlugIn* plugin) { LoadPluginLanguage(plugin); };
        host.OpenProject = [this] {
            const bool picked = m_document.OpenWithDialog();
            UpdateActions();
            return picked;
        };
        host.CanCheckRun = [this](ITesseraPlugIn* plugin) { return m_plugins.ControlOf(plugin) != nullptr; };
        host.CheckRun = [this] { CheckRun(); };
        m_newProject = new TFrmNewProject(std::move(host), this);
    }
    return *m_newProject;
}

void TFrmPrincipal::CheckRun()
{
    IGenerationControl* control = m_plugins.ControlOf(CurrentPlugin());
    if (!control)
        return;
    // The same project text a run gets, missing photos included: the plan names them.
    const TGenerationPlan plan = control->PlanGeneration(ProjectFile().BuildProjectXml(false));
    Dialogs().MessageDlg(ProblemsSummary(plan, m_messages),
                         plan.Problems.empty() ? TMsgDlgType::Information : TMsgDlgType::Warning, mbOK);
}

void TFrmPrincipal::ReleaseValueForm() { PnlPictureOption->ReleaseForms(); }

void TFrmPrincipal::EmbedValueForm(ITesseraPlugIn* plugin)
{
    PnlPictureOption->EmbedForm(plugin->GetValueForm());
    plugin->FitValueForm(PnlPictureOption->width(), PnlPictureOption->height());
}

void TFrmPrincipal::ShowProjectForm(ITesseraPlugIn* plugin) { NewProjectWindow().ShowProjectForm(plugin); }

void TFrmPrincipal::PluginBound()
{
    SetTreeLocked(false);
    PnlButtonsPost->hide();
}

void TFrmPrincipal::LoadPluginLanguage(ITesseraPlugIn* plugin)
{
    // No language has been chosen until the language menu exists; the plug-in keeps its own texts.
    if (plugin && !m_languageName.isEmpty())
        plugin->LoadLanguage(QStringLiteral("Languages/"), m_languageName);
}

int TFrmPrincipal::ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode)
{
    TFrmLogError log(lines,
                     mode == TMissingFilesMode::CorrectOrIgnore ? TLogErrorButtons::CorrectOrIgnore
                                                                : TLogErrorButtons::ContinueOrAbort,
                     this);
    return m_options.ShowModal(log);
}

void TFrmPrincipal::NodeSelectionChanged()
{
    // Preview and values show only while a node has the focus. Handing the selection's values
    // to the plug-in's form comes with the photo panel.
    const bool focused = FocusedNode() != nullptr;
    PnlPreview->setVisible(focused);
    PnlPictureOption->setVisible(focused);
    UpdateActions();
}

void TFrmPrincipal::RefreshPreview()
{
    // The preview arrives with the photo panel; its place (PnlPreview) is kept in the layout.
}

bool TFrmPrincipal::event(QEvent* event)
{
    return m_document.Binding().Dispatch(event) || QMainWindow::event(event);
}

void TFrmPrincipal::ValueChanged()
{
    SetTreeLocked(true);
    PnlButtonsPost->show();
}

void TFrmPrincipal::Information(const TInformationGenerate& info)
{
    if (m_generate)
        m_generate->Information(info);
}

void TFrmPrincipal::CaptionsChanged() { LstPhotos->viewport()->update(); }

ITesseraPlugIn* TFrmPrincipal::PendingPlugin() { return m_newProject ? m_newProject->SelectedPlugin() : nullptr; }
