#include "app/mainwindow/FrmPrincipal.h"
#include "app/explorer/ActivatedFile.h"
#include "app/explorer/ExplorerPanes.h"
#include "app/i18n/windows/LanguageManager.h"
#include "app/mainwindow/FrmAbout.h"
#include "app/mainwindow/PhotoTreeModel.h"
#include "app/organise/windows/FrmClassify.h"
#include "app/organise/windows/FrmSort.h"
#include "app/clock/FrmClock.h"
#include "app/project/WaitCursor.h"
#include "app/tools/PhotoFacts.h"
#include "app/organise/Organise.h"
#include "app/photopanel/EditorMenu.h"
#include "app/photopanel/PreviewImage.h"
#include "app/pluginhost/CommandGuard.h"
#include "app/pluginhost/OpenFilter.h"
#include "app/pluginhost/PlanReport.h"
#include "app/pluginhost/windows/FrmGenerate.h"
#include "app/pluginhost/windows/FrmLogError.h"
#include "app/pluginhost/windows/FrmNewProject.h"
#include "app/project/WaitCursor.h"
#include "app/treeview/FileListViews.h"
#include "app/treeview/FileStates.h"
#include "app/treeview/NodeLook.h"
#include "app/treeview/RotationCommands.h"
#include "app/treeview/TreeCommands.h"
#include "app/treeview/TreeDrop.h"
#include "app/treeview/TreePlan.h"
#include "app/treeview/ViewKeeper.h"
#include "app/undo/RunUndo.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/install/InstallLayout.h"
#include "platform/settings/StoredSettings.h"
#include "ui/dialogs/QtDialogs.h"
#include "ui/palette/PaletteTints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The caption before a project gives its own, and the base from which FileChanged has the document
// make the title.
const QString AppTitle = QStringLiteral("MarrowbyTools");

// Names a widget in the expression that creates it. The names are more than labels: Qt's saveState
// and restoreState recognise the toolbar by its object name.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The panes' smallest sizes: each keeps room to be used at the window's default 900 × 640, and
// none can be dragged (or restored from sizes saved while it was empty) down to a few pixels.
constexpr int MinTreeWidth = 160;
constexpr int MinExplorerWidth = 320;
constexpr int MinFilesHeight = 150;
constexpr int MinPhotoPanelHeight = 200;
constexpr int MinPreviewWidth = 150;
constexpr int MinValuesWidth = 320;

// Gives the first panel of a laid-out splitter its stored size and the second one what is
// left beside the others. Answers false when the splitter has no size yet.
bool RestoreFirstSize(QSplitter* splitter, int size)
{
    QList<int> sizes = splitter->sizes();
    // A negative size or a splitter with fewer than two panels leaves nothing to restore. That
    // counts as done, so that the caller does not go on waiting.
    if (size < 0 || sizes.size() < 2)
        return true;
    int total = 0;
    for (int s : sizes)
        total += s;
    if (total <= 0)
        return false;
    // Panels from the third on keep their width, and the first two share the rest. Sizes 100, 300,
    // 50 with a stored 200 become 200, 200, 50; a stored 600 is cut to the 400 available and
    // leaves the second panel 0.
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
    // The splitter is the parent, so a size that never gets applied goes away with the splitter
    // and the pointer kept here cannot outlive it.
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
            // Several resize and layout events may arrive before the timer fires; the flag lets
            // them share one attempt.
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] {  // once the splitter has laid its panels out
                m_scheduled = false;
                // A hidden first panel or a splitter without a size leaves the object in place,
                // and the next resize or layout event tries again. The preview's size can wait
                // this way until a node first gets the focus.
                if (m_splitter->widget(0)->isVisible() && RestoreFirstSize(m_splitter, m_size))
                    deleteLater();
            });
        }
        // The event is only watched: the splitter must still receive it to lay out its panels.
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
    UseQtDialogs();
    PublishDialogs(this);  // before any plug-in is initialised: they adopt this seam
    ApplyDialogCaptions();
    BuildLayout();
    BuildMenus();
    ConnectActions();
    RestoreSettings();
    RebuildRecentMenu();
    // What shows beside the tree follows the project's announcements.
    connect(&Project(), &TProject::GaugeChanged, this, &TFrmPrincipal::UpdateGauge);
    connect(&Project(), &TProject::PluginAttached, this, &TFrmPrincipal::UpdateActions);
    UpdateGauge();
    UpdateActions();
    const QString languages = m_options.LanguageFolder.isEmpty() ? InstallLayout::DataFolder() + QStringLiteral("/Languages")
                                                                 : m_options.LanguageFolder;
    m_language = new TLanguageManager(m_messages, languages, {[this] { return CurrentPlugin(); }}, this);
    m_language->BuildLanguageMenu(MnuLanguage);
    Project().RecountProject();  // the gauge's caption in the language just applied
}

TFrmPrincipal::~TFrmPrincipal()
{
    disconnect(&Project(), nullptr, this, nullptr);  // the project outlives the widgets it would refresh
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

    QWidget* treePane = BuildTreePane();
    BuildExplorerPane();
    PnlFichier = Named(new QSplitter(Qt::Horizontal, this), "PnlFichier");
    PnlFichier->addWidget(treePane);
    PnlFichier->addWidget(PnlExplorer);
    PnlFichier->setStretchFactor(1, 1);
    PnlFichier->setChildrenCollapsible(false);
    treePane->setMinimumWidth(MinTreeWidth);
    PnlExplorer->setMinimumWidth(MinExplorerWidth);
    PnlFichier->setMinimumHeight(MinFilesHeight);

    PnlMain = Named(new QSplitter(Qt::Vertical, this), "PnlMain");
    PnlMain->addWidget(PnlFichier);
    // The photo panel keeps its place while no node has the focus (its panes are hidden then),
    // so the tree and the explorer never take it all, nor a size saved then.
    PnlMain->addWidget(BuildPhotoPanel());
    PnlMain->setStretchFactor(1, 1);
    PnlMain->setChildrenCollapsible(false);
    setCentralWidget(PnlMain);
    resize(900, 640);
}

// The project tree with its gauge, its drops, looks and in-place editing, and the selection
// that the commands and the photo panel read.
QWidget* TFrmPrincipal::BuildTreePane()
{
    auto* treePane = Named(new QWidget(this), "PnlPhotos");
    LstPhotos = Named(new QTreeView(treePane), "LstPhotos");
    LstPhotos->setHeaderHidden(true);
    LstPhotos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_model = new TPhotoTreeModel(Project(), this);
    LstPhotos->setModel(m_model);
    LstPhotos->setUniformRowHeights(true);  // every node is one line: no layout pass over the tree
    LstPhotos->setMouseTracking(true);      // node hints in the status bar
    LstPhotos->setDragDropMode(QAbstractItemView::DragDrop);
    LstPhotos->setDefaultDropAction(Qt::MoveAction);
    LstPhotos->setDropIndicatorShown(true);
    m_selection = new TSelectionContext(Project().Tree(), LstPhotos->selectionModel(), this);
    m_fileStates = new TFileStates(this);
    m_look = std::make_unique<TNodeLook>(Project(), *m_fileStates);
    m_model->SetLook(m_look.get());
    BuildTreePlan();
    TTreeDrop::THost dropHost;
    dropHost.Focused = [this] { return m_selection->Focused(); };
    dropHost.Changed = [this](TPhotoNode*) { NodeSelectionChanged(); };
    dropHost.Status = [this](const QString& text) { statusBar()->showMessage(text); };
    m_drop = new TTreeDrop(Project(), m_messages, this, std::move(dropHost));
    m_model->SetDrop(m_drop);
    m_viewKeeper = new TViewKeeper(LstPhotos, Project().Tree(), *m_fileStates);
    // A photo that went (or came back) counts otherwise in the gauge.
    connect(m_fileStates, &TFileStates::PresenceChanged, this, [this] {
        RunGuarded([&] {
            Project().InvalidateAllSizes();
            Project().RecountProject();
        });
    });
    LblTaille = Named(new QProgressBar(treePane), "LblTaille");
    LblTaille->setRange(0, GaugeMaximum);
    LblTaille->setTextVisible(true);
    LblTaille->setAlignment(Qt::AlignCenter);
    auto* treeLayout = new QVBoxLayout(treePane);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(LstPhotos);
    treeLayout->addWidget(LblTaille);

    connect(m_model, &TPhotoTreeModel::ExpandIndex, LstPhotos, &QTreeView::expand);
    // The commands' states follow the selection and what the tree announces; removals and
    // rebuilds come through the selection, which they change.
    connect(m_selection, &TSelectionContext::Changed, this, &TFrmPrincipal::SelectionChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TFrmPrincipal::UpdateActions);
    connect(m_model, &TPhotoTreeModel::NodesEdited, this, [this] {
        UpdateActions();
        LstPhotos->viewport()->update();  // new values may change the captions below the nodes too
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_photoPanel.Forget(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_photoPanel.Forget(); });
    m_photoPanel.Plugin = [this] { return CurrentPlugin(); };
    auto* editor = new TEditorMenu(m_photoPanel, LstPhotos);
    LstPhotos->setItemDelegate(editor);
    LstPhotos->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    connect(editor, &TEditorMenu::Edited, this, [this] { NodeSelectionChanged(); });
    return treePane;
}

// What the next run makes of each node, planned off the UI thread again whenever the tree, its
// values, the files or the plug-in's settings may have changed.
void TFrmPrincipal::BuildTreePlan()
{
    m_treePlan = new TTreePlan(
        Project().Tree(),
        [this]() -> TNodePlanJob {
            INodePlanControl* control = m_plugins.NodePlanOf(CurrentPlugin());
            if (!control)
                return {};
            try {
                return control->NodePlanJob(ProjectFile().ProjectText());
            } catch (...) {
                return {};  // settings the project text cannot carry: the save says so
            }
        },
        this);
    m_look->SetPlan(m_treePlan);
    connect(m_treePlan, &TTreePlan::Changed, LstPhotos->viewport(), qOverload<>(&QWidget::update));
    const auto replan = [this] { m_treePlan->Invalidate(); };
    connect(m_model, &QAbstractItemModel::rowsInserted, m_treePlan, replan);
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_treePlan, replan);
    connect(m_model, &QAbstractItemModel::rowsMoved, m_treePlan, replan);
    connect(m_model, &QAbstractItemModel::modelReset, m_treePlan, replan);
    connect(m_model, &TPhotoTreeModel::NodesEdited, m_treePlan, replan);
    connect(m_fileStates, &TFileStates::Changed, m_treePlan, replan);
}

// The explorer panes: path box, their small toolbar, folder tree and file list. The file
// list's view menu drops down from BtnListViewDisplay.
void TFrmPrincipal::BuildExplorerPane()
{
    PnlExplorer = new TExplorerPanes(m_messages, this);
    connect(PnlExplorer, &TExplorerPanes::FileActivated, this, [this](const QString& path) {
        bool alreadyThere = false;
        RunGuarded([&] { AddActivatedFile(Project(), m_selection->Focused(), path, &alreadyThere); });
        if (alreadyThere)
            statusBar()->showMessage(FormatMessage(m_messages.PhotoAlreadyThere, {path, QStringLiteral("1")}));
    });
    // "Add to the project" on the panes' menu: the items dropped on the focused node, in the
    // order the list shows them whatever order they were picked in.
    connect(PnlExplorer, &TExplorerPanes::AddRequested, this, [this](const QStringList& paths) {
        QFileInfoList entries;
        for (const QString& path : paths)
            entries << QFileInfo(path);
        SortAsListed(entries);
        QList<QUrl> urls;
        for (const QFileInfo& entry : std::as_const(entries))
            urls << QUrl::fromLocalFile(entry.filePath());
        QMimeData data;
        data.setUrls(urls);
        m_drop->Drop(&data, TDropMode::OnNode, nullptr);
    });
    // A drop's first path tells where photos come from: its folder joins the recent ones.
    connect(m_drop, &TTreeDrop::PathsAdding, PnlExplorer, [this](const QStringList& paths) {
        if (!paths.isEmpty())
            PnlExplorer->AddRecentFolder(QFileInfo(paths.first()).absolutePath());
    });
    m_fileListViews = new TFileListViews(this);
    PnlExplorer->BtnListViewDisplay->setMenu(m_fileListViews->Menu());
    PnlExplorer->BtnListViewDisplay->setEnabled(true);
    connect(m_fileListViews, &TFileListViews::ViewChosen, PnlExplorer, [this](TFileListView view, int size) {
        PnlExplorer->SetView(size > 0                          ? TExplorerView::Thumbnails
                             : view == TFileListView::Details ? TExplorerView::Details
                                                              : TExplorerView::List,
                             size);
    });
}

// The photo panel: preview, the plug-in's values form, the "Valider"/"Annuler" bar.
QWidget* TFrmPrincipal::BuildPhotoPanel()
{
    PnlPreview = Named(new QFrame(this), "PnlPreview");
    PnlPreview->setMinimumWidth(MinPreviewWidth);
    PnlPreview->setFrameShape(QFrame::StyledPanel);
    ImgPreview = new TPreviewImage(PnlPreview);
    auto* previewLayout = new QVBoxLayout(PnlPreview);
    previewLayout->setContentsMargins(2, 2, 2, 2);
    previewLayout->addWidget(ImgPreview);
    connect(ImgPreview, &TPreviewImage::Clicked, this, &TFrmPrincipal::RefreshPreview);
    PnlPictureOption = new TFormPanel(QStringLiteral("PnlPictureOption"), this);
    PnlPictureOption->setMinimumWidth(MinValuesWidth);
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
        // The action's text comes from the language file: the button follows it.
        connect(action, &QAction::changed, button, [button, action] {
            button->setEnabled(action->isEnabled());
            button->setText(action->text());
        });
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
    // The buttons appear only while values are edited: they must never come back zero wide.
    PnlButtonsPost->setMinimumWidth(PnlButtonsPost->sizeHint().width());
    PnlPlugin->setChildrenCollapsible(false);
    // Preview and values show only while a node has the focus.
    PnlPreview->hide();
    PnlPictureOption->hide();
    // A splitter with every pane hidden asks a parent splitter for no room at all: held in a
    // plain panel, the photo panel keeps its place and size while no node has the focus.
    auto* photoPanel = Named(new QWidget(this), "PnlPhotoPanel");
    auto* photoLayout = new QVBoxLayout(photoPanel);
    photoLayout->setContentsMargins(0, 0, 0, 0);
    photoLayout->addWidget(PnlPlugin);
    photoPanel->setMinimumHeight(MinPhotoPanelHeight);
    return photoPanel;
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
    edit->addSeparator();
    edit->addAction(a.ActClockCorrections);
    QMenu* execute = Named(menuBar()->addMenu(QStringLiteral("Exécution")), "MnuExecute");
    execute->addAction(a.ActGenerate);
    execute->addAction(a.ActUndoGenerate);
    MnuLanguage = Named(menuBar()->addMenu(QStringLiteral("Langues")), "MnuLanguage");
    QMenu* about = Named(menuBar()->addMenu(QStringLiteral("?")), "MnuAbout");
    about->addAction(a.ActAbout);

    // The tree's popup.
    auto* popup = Named(new QMenu(this), "MnuPhoto");
    popup->addActions({a.ActAddDirectory, a.ActDeleteItem, a.ActSortDirectory, a.ActClassify});
    QMenu* rotation = Named(popup->addMenu(a.ActRotate->text()), "MnuRotation");
    rotation->setToolTipsVisible(true);  // a disabled command's hint says why
    for (QAction* action : a.Rotations())
        rotation->addAction(action);
    addActions(rotation->actions());  // their shortcuts work anywhere in the window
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
    connect(action, &QAction::triggered, this, [this, run] { RunGuarded([this, run] { (this->*run)(); }); });
}

void TFrmPrincipal::ConnectActions()
{
    const TMainActions& a = m_actions;
    Command(a.ActFileNew, &TFrmPrincipal::FileNew);
    Command(a.ActFileOpen, &TFrmPrincipal::FileOpen);
    Command(a.ActFileSave, &TFrmPrincipal::FileSave);
    Command(a.ActFileSaveAs, &TFrmPrincipal::FileSaveAs);
    connect(a.ActFileQuit, &QAction::triggered, this, &QWidget::close);
    // Delete deletes in the tree only: in an edit box or the explorer it is the box's own key.
    a.ActDeleteItem->setShortcutContext(Qt::WidgetShortcut);
    LstPhotos->addAction(a.ActDeleteItem);
    Command(a.ActAddDirectory, &TFrmPrincipal::AddDirectory);
    Command(a.ActDeleteItem, &TFrmPrincipal::DeleteItems);
    for (size_t i = 0; i < RotationCommandCodes.size(); ++i) {
        const quint8 code = RotationCommandCodes[i];
        connect(a.Rotations()[i], &QAction::triggered, this, [this, code] { RunGuarded([this, code] { SetRotation(code); }); });
    }
    Command(a.ActGenerate, &TFrmPrincipal::Generate);
    Command(a.ActApplyPhotoValue, &TFrmPrincipal::ApplyPhotoValue);
    Command(a.ActUndoGenerate, &TFrmPrincipal::UndoGenerate);
    Command(a.ActCancelPhotoValue, &TFrmPrincipal::CancelPhotoValue);
    Command(a.ActSortDirectory, &TFrmPrincipal::SortDirectory);
    Command(a.ActClassify, &TFrmPrincipal::Classify);
    Command(a.ActClockCorrections, &TFrmPrincipal::ClockCorrections);
    Command(a.ActAbout, &TFrmPrincipal::About);
}

void TFrmPrincipal::UpdateActions()
{
    const TMainActions& a = m_actions;
    const bool bound = CurrentPlugin() != nullptr;
    for (QAction* action : {a.ActFileSave, a.ActFileSaveAs, a.ActAddDirectory, a.ActGenerate, a.ActClockCorrections})
        action->setEnabled(bound);
    TPhotoNode* focused = m_selection->Focused();
    a.ActDeleteItem->setEnabled(CanDeleteNodes(Project(), focused));
    a.ActSortDirectory->setEnabled(focused != nullptr);
    a.ActClassify->setEnabled(focused != nullptr);
    a.ActApplyPhotoValue->setEnabled(m_treeLocked);
    a.ActRotate->setEnabled(bound);
    QString refused;
    const auto states = RotationStates(m_selection->Selected(), focused, CurrentPlugin(), &refused);
    // A command disabled by a photo says why.
    const QString why = refused.isEmpty() ? QString() : RotationRefusedHint(refused, m_messages);
    for (size_t i = 0; i < states.size(); ++i) {
        a.Rotations()[i]->setEnabled(states[i].Enabled);
        a.Rotations()[i]->setChecked(states[i].Checked);
        SetHint(a.Rotations()[i], states[i].Enabled ? QString() : why);
    }
}

void TFrmPrincipal::UpdateGauge()
{
    const TGaugeState& g = Project().Gauge();
    // The position is limited while still a 64-bit number, because narrowing it first could turn a
    // large value into a wrong one. QProgressBar ignores values outside its range, so an overfull
    // project would otherwise leave the old bar standing.
    LblTaille->setValue(int(qBound<qint64>(0, g.Position, qint64(GaugeMaximum))));
    LblTaille->setFormat(g.Caption);
    LblTaille->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, "
                                            "y2:0, stop:0 %1, stop:1 %2); }")
                                 .arg(g.StartColor.name(), g.EndColor.name()));
}

// ---- settings ------------------------------------------------------------------------------

void TFrmPrincipal::RestoreSettings()
{
    using namespace MainWindowSettings;
    restoreGeometry(Geometry.Read());
    restoreState(State.Read());
    m_storedPanelSizes = {FichierHeight.Read(), PhotosWidth.Read(), PreviewWidth.Read()};
    new TFirstSizeOnLayout(PnlMain, m_storedPanelSizes[0]);
    new TFirstSizeOnLayout(PnlFichier, m_storedPanelSizes[1]);
    m_previewWidthPending = new TFirstSizeOnLayout(PnlPlugin, m_storedPanelSizes[2]);
    m_document.LoadRecentFiles();
    m_fileListViews->Restore();
}

void TFrmPrincipal::SaveSettings() const
{
    using namespace MainWindowSettings;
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
        // Entry 0 for "mer.prj" reads "&0 mer.prj", which makes the digit its menu key. The name
        // is filled in last, so a "%1" inside a path is left alone.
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
}

void TFrmPrincipal::ApplyDialogCaptions()
{
    // Only the Qt dialogs have captions to set; with another implementation behind Dialogs() there
    // is nothing to do.
    auto* real = dynamic_cast<TQtDialogs*>(&Dialogs());
    if (!real)
        return;
    // The table's pointers lead to the texts as they are now, so a call made after a language was
    // applied passes on the translated ones.
    for (const auto& [key, message] : m_messages.Entries())
        if (key.startsWith(QLatin1String("MsgDlg")))
            real->Captions.insert(key, *message);
}

// ---- start-up ------------------------------------------------------------------------------

void TFrmPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event whenever the window is shown again, for example after hiding; plug-ins
    // and start-up must run once only.
    if (m_pluginsLoaded)
        return;
    m_pluginsLoaded = true;
    LoadPlugins();
    // StartUp may open modal dialogs, so it is left to the event loop: this handler returns first
    // and the window can be drawn.
    QTimer::singleShot(100, this, &TFrmPrincipal::StartUp);
}

void TFrmPrincipal::LoadPlugins()
{
    const QString folder =
        m_options.PluginFolder.isEmpty() ? InstallLayout::PluginFolder() : m_options.PluginFolder;
    m_plugins.LoadPlugins(folder, this);
    // The open filter is made from the loaded plug-ins, so it has to follow LoadPlugins;
    // OpenFileName uses it later.
    RunGuarded([this] { m_openFilter = BuildOpenFilter(m_messages, m_plugins.Plugins()); });
}

void TFrmPrincipal::StartUp()
{
    if (m_options.SplashMilliseconds <= 0) {
        OpenFirstProject();
        return;
    }
    // The splash closes itself after its delay (or a click); the start goes on from there,
    // with no event loop of its own in between.
    auto* splash = new TFrmAbout(m_options.SplashMilliseconds, this);
    connect(splash, &QDialog::finished, this, &TFrmPrincipal::OpenFirstProject, Qt::QueuedConnection);
    splash->show();
}

void TFrmPrincipal::OpenFirstProject()
{
    RunGuarded([this] {
        if (m_options.StartFile.isEmpty())
            FileNew();
        else  // a name relative to where it was launched
            m_document.Open(QFileInfo(m_options.StartFile).absoluteFilePath());
    });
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
    // Generate uses the same dialog in its other mode, so the mode is set on each use.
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
    // The part before the bar is shown, the part after it is the pattern: a type "Album" with the
    // extension "alb" gives "Album (*.alb)|*.alb". QtFileFilter turns this into Qt's form.
    const QString filter = QStringLiteral("%1 (*.%2)|*.%2").arg(plugin->GetProjectTypeName(), extension);
    return Dialogs().SaveFileName(this, m_actions.ActFileSaveAs->toolTip(), QString(), QtFileFilter(filter), extension);
}

void TFrmPrincipal::FileChanged()
{
    setWindowTitle(m_document.Title(AppTitle));
    RebuildRecentMenu();
}

void TFrmPrincipal::closeEvent(QCloseEvent* event)
{
    // Starts as false, so that a check that does not reach its end keeps the window open and the
    // changes are not lost. Settings are stored only once closing is certain.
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

void TFrmPrincipal::AddDirectory()
{
    TPhotoNode* folder = AddMenuFolder(Project(), m_selection->Focused());
    if (!folder)
        return;
    // The user names the new folder at once: it is chosen and its caption opened for editing.
    const QModelIndex index = m_model->IndexOf(folder);
    LstPhotos->setCurrentIndex(index);
    LstPhotos->scrollTo(index);
    LstPhotos->setFocus();
    LstPhotos->edit(index);
}

void TFrmPrincipal::DeleteItems() { DeleteNodes(Project(), m_selection->Selected()); }

void TFrmPrincipal::SetRotation(quint8 code)
{
    ::SetRotation(Project().Tree(), m_selection->Selected(), code);
    RefreshPreview();  // forced: the focused photo may be the one just turned
}

void TFrmPrincipal::SortDirectory()
{
    if (!m_sort) {
        m_sort = new TFrmSort(this);
        m_language->TranslateAll();
    }
    m_sort->RestoreSettings();
    if (m_options.ShowModal(*m_sort) == QDialog::Accepted)
        SortProject(Project(), m_selection->Selected(), m_sort->Options());
}

void TFrmPrincipal::Classify()
{
    if (!m_classify) {
        m_classify = new TFrmClassify(m_messages.HourTimeUnit, this);
        m_language->TranslateAll();
    }
    m_classify->RestoreSettings();
    if (m_options.ShowModal(*m_classify) == QDialog::Accepted)
        ClassifyProject(Project(), m_selection->Selected(), m_classify->Options());
}

void TFrmPrincipal::ClockCorrections()
{
    if (!m_clock) {
        m_clock = new TFrmClock(m_messages, this);
        m_language->TranslateAll();
    }
    std::optional<TCameraClocks> clocks;
    {
        TWaitCursor wait;  // every photo's camera is read
        clocks.emplace(Project().Tree(), Project().ClockCorrections());
    }
    const TPhotoNode* focused = m_selection->Focused();
    const QString photo = focused && !focused->Data.IsFolder ? focused->Data.FileName : QString();
    m_clock->Show(&*clocks, photo, photo.isEmpty() ? TCameraId() : ReadCameraId(photo), photo.isEmpty() ? 0 : GetPhotoDate(photo));
    if (m_options.ShowModal(*m_clock) == QDialog::Accepted)
        Project().SetClockCorrections(clocks->Applied(Project().ClockCorrections()));
}

void TFrmPrincipal::ApplyPhotoValue()
{
    m_photoPanel.Apply(m_selection->Selected());
    SetTreeLocked(false);
}

void TFrmPrincipal::CancelPhotoValue()
{
    SetTreeLocked(false);
    NodeSelectionChanged();  // the form gets the stored values back
}

void TFrmPrincipal::About()
{
    // A new box for each call; it must exist before TranslateAll, which translates the forms
    // present at that moment.
    TFrmAbout about(0, this);
    m_language->TranslateAll();
    m_options.ShowModal(about);
}

void TFrmPrincipal::SetTreeLocked(bool locked)
{
    m_treeLocked = locked;
    PnlButtonsPost->setVisible(locked);
    UpdateActions();
    LstPhotos->setEnabled(!locked);
    // Greyed from the theme's own colours, its captions as readable as when enabled; unlocked,
    // the tree takes the theme's palette again.
    LstPhotos->setPalette(QPalette());
    if (locked)
        LstPhotos->setPalette(LockedPalette(LstPhotos->palette()));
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
        TFrmGenerate window(m_messages, plugin, [this]() -> QString { return m_document.RunProjectXml(); }, this);
        m_generate = &window;
        m_language->TranslateAll();
        m_options.ShowModal(window);
        m_generate = nullptr;
        // Whatever ended the run (Terminé, Abandon, the close box, an error), the project
        // follows the files it moved or renamed.
        if (window.GenerateCalled())
            RunGuarded([this] { m_document.ImportGeneratedItems(); });
    }
    NodeSelectionChanged();
}

void TFrmPrincipal::UndoGenerate() { UndoLastRun(m_messages, m_document); }

// ---- plug-in host --------------------------------------------------------------------------

TFrmNewProject& TFrmPrincipal::NewProjectWindow()
{
    if (!m_newProject) {
        TFrmNewProject::THost host;
        host.Plugins = [this] { return m_plugins.Plugins(); };
        host.LoadPluginLanguage = [this](ITesseraPlugIn* plugin) { LoadPluginLanguage(plugin); };
        host.OpenProject = [this] { return m_document.OpenWithDialog(); };
        host.CanCheckRun = [this](ITesseraPlugIn* plugin) { return m_plugins.ControlOf(plugin) != nullptr; };
        host.CheckRun = [this] { CheckRun(); };
        m_newProject = new TFrmNewProject(std::move(host), this);
        m_language->TranslateAll();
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
    if (plan.Problems.empty())
        Dialogs().MessageDlg(m_messages.PlanNoProblem, TMsgDlgType::Information, mbOK);
    else
        Dialogs().ListDlg(m_messages.PlanProblems, ProblemLines(plan, m_messages), TMsgDlgType::Warning, mbOK);
}

void TFrmPrincipal::ReleaseValueForm() { PnlPictureOption->ReleaseForms(); }

// The form is embedded first and then fitted to the panel's present size; later changes of size
// come through OnFit.
void TFrmPrincipal::EmbedValueForm(ITesseraPlugIn* plugin)
{
    PnlPictureOption->EmbedForm(plugin->GetValueForm());
    plugin->FitValueForm(PnlPictureOption->width(), PnlPictureOption->height());
}

void TFrmPrincipal::ShowProjectForm(ITesseraPlugIn* plugin) { NewProjectWindow().ShowProjectForm(plugin); }

// Values still being edited belonged to the former binding, so the lock is lifted without applying
// them, and the panel forgets the nodes it was showing.
void TFrmPrincipal::PluginBound()
{
    SetTreeLocked(false);
    m_photoPanel.Forget();
}

void TFrmPrincipal::LoadPluginLanguage(ITesseraPlugIn* plugin) { m_language->LoadPluginLanguage(plugin); }

// The mode chooses which pair of buttons the list offers; the dialog's result goes back unchanged
// for the caller to interpret.
int TFrmPrincipal::ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode)
{
    TFrmLogError log(lines,
                     mode == TMissingFilesMode::CorrectOrIgnore ? TLogErrorButtons::CorrectOrIgnore
                                                                : TLogErrorButtons::ContinueOrAbort,
                     this);
    m_language->TranslateAll();
    return m_options.ShowModal(log);
}

void TFrmPrincipal::SelectionChanged()
{
    UpdateActions();
    // A click moves the focus and the selection, one signal each: the form is loaded once.
    if (m_selectionChangePending)
        return;
    m_selectionChangePending = true;
    QMetaObject::invokeMethod(this, [this] {
        if (m_selectionChangePending)
            NodeSelectionChanged();
    }, Qt::QueuedConnection);
}

void TFrmPrincipal::NodeSelectionChanged()
{
    m_selectionChangePending = false;
    // Preview and values show only while a node has the focus.
    TPhotoNode* focused = m_selection->Focused();
    PnlPreview->setVisible(focused != nullptr);
    PnlPictureOption->setVisible(focused != nullptr);
    bool focusMoved = false;
    RunGuarded([&] { focusMoved = m_photoPanel.SelectionChanged(m_selection->Selected(), focused); });
    if (focusMoved)
        RefreshPreview();
}

void TFrmPrincipal::RefreshPreview()
{
    TWaitCursor wait;
    ImgPreview->Show(m_photoPanel.Preview(m_selection->Focused(), true));
}

bool TFrmPrincipal::event(QEvent* event)
{
    // The plug-in binding sees events first and takes those meant for it; the others get Qt's
    // normal handling.
    return m_document.Binding().Dispatch(event) || QMainWindow::event(event);
}

// One edited value is enough to lock the tree and bring up the two buttons.
void TFrmPrincipal::ValueChanged() { SetTreeLocked(true); }

void TFrmPrincipal::Information(const TInformationGenerate& info)
{
    // Progress that arrives when no generation window is open is dropped.
    if (m_generate)
        m_generate->Information(info);
}

void TFrmPrincipal::CaptionsChanged()
{
    m_treePlan->Invalidate();
    LstPhotos->viewport()->update();
}

// The choice in the new-project dialog may differ from the bound plug-in; before the dialog was
// first needed there is none.
ITesseraPlugIn* TFrmPrincipal::PendingPlugin() { return m_newProject ? m_newProject->SelectedPlugin() : nullptr; }
