#include "app/mainwindow/FrmPrincipal.h"
#include "app/mainwindow/FrmAbout.h"
#include "app/mainwindow/PhotoTreeModel.h"
#include "app/pluginhost/CommandGuard.h"
#include "app/pluginhost/FrmGenerate.h"
#include "app/pluginhost/FrmLogError.h"
#include "app/pluginhost/FrmNewProject.h"
#include "app/pluginhost/OpenFilter.h"
#include "app/project/WaitCursor.h"
#include "app/tools/RotateImage.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PluginEvents.h"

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
#include <QScopeGuard>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString AppTitle = QStringLiteral("MarrowbyTools");

// Settings of the window (QSettings of organisation and application "MarrowbyTools").
namespace Keys {
const QString Geometry = QStringLiteral("FrmPrincipal/Geometry");
const QString State = QStringLiteral("FrmPrincipal/State");
const QString PreviewWidth = QStringLiteral("FrmPrincipal/PnlPreview.Width");
const QString FichierHeight = QStringLiteral("FrmPrincipal/PnlFichier.Height");
const QString PhotosWidth = QStringLiteral("FrmPrincipal/LstPhotos.Width");
const QString RecentProjects = QStringLiteral("MruManager/Files");
} // namespace Keys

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
    : QMainWindow(parent), m_options(std::move(options)), m_project(m_messages, RegionalSettings::System())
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
    m_project.AttachPlugin(nullptr);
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
    m_model = new TPhotoTreeModel(m_project, this);
    LstPhotos->setModel(m_model);
    LblTaille = Named(new QProgressBar(treePane), "LblTaille");
    LblTaille->setRange(0, GaugeMaximum);
    LblTaille->setTextVisible(true);
    LblTaille->setAlignment(Qt::AlignCenter);
    auto* treeLayout = new QVBoxLayout(treePane);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(LstPhotos);
    treeLayout->addWidget(LblTaille);

    // The explorer panes' place: path box, their small toolbar, folder tree and file list.
    auto* explorer = Named(new QWidget(this), "PnlExplorer");
    auto* pathBox = Named(new QComboBox(explorer), "VirtualExplorerCombobox1");
    auto* toolBar2 = Named(new QToolBar(explorer), "ToolBar2");
    for (auto [name, icon] : {std::pair{"BtnRecentExplorerFiles", QStyle::SP_DirLinkIcon},
                              std::pair{"ToolButton13", QStyle::SP_FileDialogToParent},
                              std::pair{"BtnListViewDisplay", QStyle::SP_FileDialogListView}})
        Named(toolBar2->addAction(style()->standardIcon(icon), QLatin1String(name)), name)->setEnabled(false);
    auto* panes = Named(new QSplitter(Qt::Horizontal, explorer), "PnlExplorerPanes");
    Named(new QTreeView(panes), "LstRepertoire");
    Named(new QListView(panes), "LstFichier");
    for (QWidget* w : {static_cast<QWidget*>(pathBox), static_cast<QWidget*>(panes)})
        w->setEnabled(false);
    auto* explorerLayout = new QVBoxLayout(explorer);
    explorerLayout->setContentsMargins(0, 0, 0, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathBox, 1);
    pathRow->addWidget(toolBar2);
    explorerLayout->addLayout(pathRow);
    explorerLayout->addWidget(panes, 1);

    PnlFichier = Named(new QSplitter(Qt::Horizontal, this), "PnlFichier");
    PnlFichier->addWidget(treePane);
    PnlFichier->addWidget(explorer);
    PnlFichier->setStretchFactor(1, 1);

    // The photo panel: preview, the plug-in's values form, the "Valider"/"Annuler" bar.
    PnlPreview = Named(new QLabel(this), "PnlPreview");
    PnlPreview->setAlignment(Qt::AlignCenter);
    PnlPreview->setMinimumWidth(120);
    PnlPreview->setFrameShape(QFrame::StyledPanel);
    PnlPreview->setToolTip(QStringLiteral("Rafraichir image"));
    PnlPictureOption = new TFormPanel(QStringLiteral("PnlPictureOption"), this);
    PnlPictureOption->OnFit = [this](int w, int h) {
        if (ITesseraPlugIn* plugin = m_project.Plugin(); plugin && m_valueFormAttached)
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
    Command(a.ActAbout, &TFrmPrincipal::About);
}

void TFrmPrincipal::UpdateActions()
{
    const TMainActions& a = m_actions;
    const bool bound = m_project.Plugin() != nullptr;
    for (QAction* action : {a.ActFileSave, a.ActFileSaveAs, a.ActAddDirectory, a.ActGenerate})
        action->setEnabled(bound);
    TPhotoNode* focused = FocusedNode();
    a.ActDeleteItem->setEnabled(focused && focused != m_project.ProjectRoot());
    // Applying the values form's edits, sorting, classifying and rotating arrive with the
    // photo panel and the organising tools.
    for (QAction* action : {a.ActApplyPhotoValue, a.ActSortDirectory, a.ActClassify, a.ActRotate, a.ActRotateAuto,
                            a.ActRotateTop, a.ActRotateLeft, a.ActRotateRight, a.ActRotateBottom})
        action->setEnabled(false);
}

void TFrmPrincipal::UpdateGauge()
{
    const TGaugeState& g = m_project.Gauge();
    LblTaille->setValue(int(qBound<qint64>(0, g.Position, qint64(GaugeMaximum))));
    LblTaille->setFormat(g.Caption);
    LblTaille->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, "
                                            "y2:0, stop:0 %1, stop:1 %2); }")
                                 .arg(g.StartColor.name(), g.EndColor.name()));
}

// ---- settings ------------------------------------------------------------------------------

void TFrmPrincipal::RestoreSettings()
{
    const QSettings settings;
    restoreGeometry(settings.value(Keys::Geometry).toByteArray());
    restoreState(settings.value(Keys::State).toByteArray());
    // Without stored sizes, the sizes of the window's design.
    m_storedPanelSizes = {settings.value(Keys::FichierHeight, 233).toInt(), settings.value(Keys::PhotosWidth, 300).toInt(),
                          settings.value(Keys::PreviewWidth, 185).toInt()};
    new TFirstSizeOnLayout(PnlMain, m_storedPanelSizes[0]);
    new TFirstSizeOnLayout(PnlFichier, m_storedPanelSizes[1]);
    m_previewWidthPending = new TFirstSizeOnLayout(PnlPlugin, m_storedPanelSizes[2]);
    m_file.RecentFiles = settings.value(Keys::RecentProjects).toStringList().mid(0, TProjectFile::RecentFilesMaximum);
}

void TFrmPrincipal::SaveSettings() const
{
    QSettings settings;
    settings.setValue(Keys::Geometry, saveGeometry());
    settings.setValue(Keys::State, saveState());
    settings.setValue(Keys::FichierHeight, PnlMain->sizes().value(0));
    settings.setValue(Keys::PhotosWidth, PnlFichier->sizes().value(0));
    settings.setValue(Keys::PreviewWidth, m_previewWidthPending ? m_storedPanelSizes.value(2) : PnlPlugin->sizes().value(0));
    settings.setValue(Keys::RecentProjects, m_file.RecentFiles);
}

void TFrmPrincipal::RebuildRecentMenu()
{
    MnuRecentDocument->clear();
    for (int i = 0; i < m_file.RecentFiles.size(); ++i) {
        const QString name = m_file.RecentFiles.at(i);
        QAction* item = MnuRecentDocument->addAction(QStringLiteral("&%1 %2").arg(i).arg(name));
        connect(item, &QAction::triggered, this, [this, name] {
            RunGuarded([&] {
                if (CheckSaveChanges())
                    OpenProject(name);
            });
            UpdateActions();
        });
    }
    MnuRecentDocument->setEnabled(!m_file.RecentFiles.isEmpty());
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
        m_options.PluginFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_options.PluginFolder;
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
        else
            OpenProject(QFileInfo(m_options.StartFile).absoluteFilePath());  // a name relative to where it was launched
    });
    UpdateActions();
    m_splashDone = true;
}

// ---- File commands -------------------------------------------------------------------------

bool TFrmPrincipal::CheckSaveChanges()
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
        return FileSave();  // go on only when the project really was saved
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TFrmPrincipal::SetCurrentFile(const QString& fileName)
{
    m_file.CurrentFileName = fileName;
    if (!fileName.isEmpty())
        setWindowTitle(AppTitle + QStringLiteral(" - ") + fileName);
    else if (m_project.Plugin())
        setWindowTitle(AppTitle + QStringLiteral(" - ") + m_messages.NewProject + QLatin1Char(' ')
                       + m_project.Plugin()->GetProjectTypeName());
    else
        setWindowTitle(AppTitle);
}

void TFrmPrincipal::FileNew()
{
    if (!CheckSaveChanges())
        return;
    TFrmNewProject& dialog = NewProjectWindow();
    dialog.SetGenerateMode(false, nullptr);
    if (m_options.ShowModal(dialog) != QDialog::Accepted)
        return;
    ITesseraPlugIn* plugin = dialog.SelectedPlugin();
    if (!plugin)
        return;
    BindPlugin(plugin);
    m_project.AddRootPhotoNode();
    m_newProjectSnapshot = m_file.BuildProjectXml(false);

    const QString openingTag = QStringLiteral("<MarrowbyTools FileType=\"%1\">").arg(Xml::Escape(plugin->GetFileType()));
    if (!m_lastProjectText.isEmpty() && !m_lastProjectText.contains(openingTag)
        && Dialogs().MessageDlg(m_messages.IsAddOldProjectFiles, TMsgDlgType::Confirmation, mbYes | mbNo) == mrYes) {
        QCoreApplication::processEvents();
        TWaitCursor wait;
        m_file.ImportItems(m_lastProjectText);
    }
    m_lastProjectText.clear();
    m_project.RecountProject();
    UpdateGauge();
}

void TFrmPrincipal::FileOpen()
{
    // The new-project dialog asked already before it offered its open button.
    const bool fromNewDialog = m_newProject && m_newProject->isVisible();
    if (!fromNewDialog && !CheckSaveChanges())
        return;
    OpenWithDialog();
}

bool TFrmPrincipal::OpenWithDialog()
{
    const QString fileName = Dialogs().OpenFileName(this, m_actions.ActFileOpen->toolTip(), QString(),
                                                    QtFileFilter(m_openFilter));
    if (fileName.isEmpty())
        return false;
    OpenProject(fileName);
    return true;
}

void TFrmPrincipal::OpenProject(const QString& fileName)
{
    m_file.ReadProjectFile(fileName);
    SetCurrentFile(fileName);
    UpdateGauge();
}

bool TFrmPrincipal::FileSave()
{
    if (m_file.CurrentFileName.isEmpty())
        return FileSaveAs();
    SaveTo(m_file.CurrentFileName);
    return true;
}

bool TFrmPrincipal::FileSaveAs()
{
    ITesseraPlugIn* plugin = m_project.Plugin();
    if (!plugin)
        return false;
    const QString extension = plugin->GetFileExtension();
    const QString filter = QStringLiteral("%1 (*.%2)|*.%2").arg(plugin->GetProjectTypeName(), extension);
    const QString fileName = Dialogs().SaveFileName(this, m_actions.ActFileSaveAs->toolTip(), QString(),
                                                    QtFileFilter(filter), extension);
    if (fileName.isEmpty())
        return false;
    SaveTo(fileName);
    return true;
}

void TFrmPrincipal::SaveTo(const QString& fileName)
{
    m_file.SaveToProjectFile(fileName);
    SetCurrentFile(fileName);
    RebuildRecentMenu();
    QSettings().setValue(Keys::RecentProjects, m_file.RecentFiles);
}

void TFrmPrincipal::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    RunGuarded([&] { mayClose = CheckSaveChanges(); });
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
        reference = m_project.ProjectRoot();
    if (reference && !reference->Data.IsFolder)
        reference = reference->Parent();
    m_project.AddFolderNode(QStringLiteral("Menu"), reference, TAttachMode::AddChildLast);
    UpdateGauge();
}

void TFrmPrincipal::DeleteItems()
{
    const QList<TPhotoNode*> selected = SelectedNodes();
    QList<TPhotoNode*> doomed;
    for (TPhotoNode* node : selected) {
        // The project root stays; a node inside another deleted folder goes with that folder.
        bool insideSelected = false;
        for (TPhotoNode* p = node->Parent(); p && p != m_project.ProjectRoot() && !insideSelected; p = p->Parent())
            insideSelected = selected.contains(p);
        if (node != m_project.ProjectRoot() && !insideSelected)
            doomed << node;
    }
    for (TPhotoNode* node : doomed) {
        if (TPhotoNode* parent = node->Parent())
            TProject::InvalidateNodeSize(parent);
        m_project.Tree().Delete(node);
    }
    m_project.RecountProject();
    UpdateGauge();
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
    ITesseraPlugIn* plugin = m_project.Plugin();
    if (!plugin)
        return;
    TFrmNewProject& review = NewProjectWindow();
    review.SetGenerateMode(true, plugin);
    const int reviewed = m_options.ShowModal(review);
    review.LstProjets->clear();  // the next New lists every plug-in again
    if (reviewed == QDialog::Accepted) {
        TFrmGenerate window(m_messages, plugin, [this]() -> QString { return m_file.BuildProjectXml(true); }, this);
        m_generate = &window;
        const int result = m_options.ShowModal(window);
        m_generate = nullptr;
        if (result == QDialog::Accepted)
            ImportGeneratedItems();
    }
    NodeSelectionChanged();
}

void TFrmPrincipal::ImportGeneratedItems()
{
    const QString items = m_project.Plugin()->GetGeneratedItems();
    if (items.isEmpty())
        return;
    const QString text = QStringLiteral("<MarrowbyTools>") + items + QStringLiteral("</MarrowbyTools>");
    Xml::ParseText(text);  // a result that does not parse is refused before the tree is emptied
    TWaitCursor wait;
    {
        TPhotoTree& tree = m_project.Tree();
        const TTreeUpdate update(tree);  // closed also when the import fails
        tree.Clear();
        m_project.AddRootPhotoNode();
        m_file.ImportItems(text);
    }
    m_project.RecountProject();
    UpdateGauge();
}

// ---- plug-in host --------------------------------------------------------------------------

TFrmNewProject& TFrmPrincipal::NewProjectWindow()
{
    if (!m_newProject) {
        TFrmNewProject::THost host;
        host.Plugins = [this] { return m_plugins.Plugins(); };
        host.LoadPluginLanguage = [this](ITesseraPlugIn* plugin) { LoadPluginLanguage(plugin); };
        host.OpenProject = [this] {
            const bool picked = OpenWithDialog();
            UpdateActions();
            return picked;
        };
        m_newProject = new TFrmNewProject(std::move(host), this);
    }
    return *m_newProject;
}

void TFrmPrincipal::BindPlugin(ITesseraPlugIn* plugin)
{
    if (!plugin)
        return;
    if (ITesseraPlugIn* old = m_project.Plugin(); old && m_valueFormAttached && old->GetValueForm()) {
        PnlPictureOption->ReleaseForms();
        old->ReleaseValueForm();
    }
    m_valueFormAttached = false;
    m_project.AttachPlugin(plugin, m_plugins.RecountControlOf(plugin));  // also clears the tree
    PnlPictureOption->EmbedForm(plugin->GetValueForm());
    plugin->FitValueForm(PnlPictureOption->width(), PnlPictureOption->height());
    NewProjectWindow().ShowProjectForm(plugin);  // the settings read from a file show before a run
    plugin->LoadAuxiliaryPlugins();
    LoadPluginLanguage(plugin);
    m_valueFormAttached = true;
    SetCurrentFile(QString());
    SetTreeLocked(false);
    PnlButtonsPost->hide();
    // The rotating copy: a photo with a rotation is written turned; false lets the plug-in copy.
    plugin->SetCopyCallback(
        [](const QString& source, const QString& dest, int rotation) { return RotateFile(source, dest, quint8(rotation)); });
    m_project.RefreshSpaceLimits();
    m_project.RecountProject();
    UpdateGauge();
}

void TFrmPrincipal::LoadPluginLanguage(ITesseraPlugIn* plugin)
{
    // No language has been chosen until the language menu exists; the plug-in keeps its own texts.
    if (plugin && !m_languageName.isEmpty())
        plugin->LoadLanguage(QStringLiteral("Languages/"), m_languageName);
}

int TFrmPrincipal::ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode)
{
    if (lines.isEmpty())
        return 0;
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

void TFrmPrincipal::RefreshPreview(bool)
{
    // The preview arrives with the photo panel; its place (PnlPreview) is kept in the layout.
}

bool TFrmPrincipal::event(QEvent* event)
{
    const int type = int(event->type());
    if (type >= WM_PLUGINVALUECHANGED && type <= WM_PLUGINCAPTIONSCHANGED) {
        HandlePluginEvent(static_cast<const TPluginEvent&>(*event));
        return true;
    }
    return QMainWindow::event(event);
}

void TFrmPrincipal::HandlePluginEvent(const TPluginEvent& event)
{
    RunGuarded([&] {
        switch (event.Message()) {
        case WM_PLUGINVALUECHANGED:
            SetTreeLocked(true);
            PnlButtonsPost->show();
            break;
        case WM_PLUGINREFRESHPREVIEW:
            RefreshPreview(true);
            break;
        case WM_PLUGININFORMATION:
            if (m_generate && event.Information)
                m_generate->Information(*event.Information);
            break;
        case WM_PLUGINLIMITSCHANGED: {
            ITesseraPlugIn* plugin = m_project.Plugin();
            if (!plugin && m_newProject)
                plugin = m_newProject->SelectedPlugin();
            if (plugin)
                plugin->GetSpaceLimits(m_project.FixedSize, m_project.WarningSize, m_project.MaximumSize);
            m_project.InvalidateAllSizes();
            m_project.RecountProject();
            UpdateGauge();
            break;
        }
        case WM_PLUGINCAPTIONSCHANGED:
            if (TPhotoNode* root = m_project.ProjectRoot()) {
                TProject::ClearCaptions(root);
                LstPhotos->viewport()->update();
            }
            break;
        }
    });
}
