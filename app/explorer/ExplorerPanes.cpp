/*
 * Lets the user browse the disk while the path box, the folder tree and the two file views stay on
 * one folder. A typed path, a tree click, the up button and a recent folder end in
 * SetCurrentFolder, which sets the shared m_current and then brings the widgets, the stored
 * setting and the listeners up to date. The file views show a thumbnail model laid over the file
 * model, so an index has to be mapped between the two before a path is read or a root is set.
 * Opened files and menu commands leave as signals.
 */
#include "app/explorer/ExplorerPanes.h"
#include "app/explorer/PhotoFileModel.h"
#include "app/explorer/ExplorerMenu.h"
#include "app/explorer/FolderPath.h"
#include "app/explorer/ThumbnailModel.h"
#include "app/explorer/TreeFollower.h"
#include "app/i18n/MainMessages.h"
#include "platform/settings/StoredSettings.h"
#include "ui/palette/PaletteTints.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Thumbnails are this far apart, and their captions get two lines below them.
constexpr int ThumbnailGap = 20;

// Returns the object with its own type, so a widget or action can be created, named and assigned
// in one expression.
template <class T>
T* Named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Makes a view a drag source that takes no drops and offers copies. It also sets extended
// selection, so a view that needs another selection mode must set it afterwards.
void AllowDragging(QAbstractItemView* view)
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setDefaultDropAction(Qt::CopyAction);
}

} // namespace

TExplorerPanes::TExplorerPanes(const TMainMessages& messages, QWidget* parent)
    : QWidget(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("PnlExplorer"));
    m_thumbnailer = new TThumbnailer(TThumbnailCache(), this);

    m_folderModel = new TExplorerFileModel(this);
    m_folderModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_folderModel->setRootPath(QDir::rootPath());
    m_files = new TPhotoFileModel(messages, this);
    // The file list shows hidden and system entries, which the folder tree's filter leaves out.
    m_files->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_fileModel = new TThumbnailModel(m_files, m_thumbnailer, this);

    // The order counts: the path row's completer needs m_folderModel, the panes' layout takes in
    // the path row's widgets, and the menus attach to the views that BuildPanes creates.
    BuildPathRow();
    BuildPanes();
    BuildMenus();
    m_recent.Load();
    SetView(TExplorerView::Thumbnails, 80);
    // Comes last because SetCurrentFolder touches widgets from the build steps above. Nobody can
    // be connected yet, so the CurrentFolderChanged sent here reaches no one outside; the owner
    // reads CurrentFolder() instead. A stored folder that is gone gives way to the home folder,
    // which then replaces it in the settings.
    const QString stored = MainWindowSettings::ExplorerFolder.Read();
    if (stored.isEmpty() || !SetCurrentFolder(stored))
        SetCurrentFolder(QDir::homePath());
}

TExplorerPanes::~TExplorerPanes() = default;

void TExplorerPanes::BuildPathRow()
{
    VirtualExplorerCombobox1 = Named(new QComboBox(this), "VirtualExplorerCombobox1");
    VirtualExplorerCombobox1->setEditable(true);
    // ShowPathInBox alone fills the list; without this, Enter would add the typed text as an
    // entry.
    VirtualExplorerCombobox1->setInsertPolicy(QComboBox::NoInsert);
    // Sizes the box for a fixed number of characters, so a long path does not widen the pane.
    VirtualExplorerCombobox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    VirtualExplorerCombobox1->setMinimumContentsLength(12);
    auto* completer = new QCompleter(m_folderModel, VirtualExplorerCombobox1);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    VirtualExplorerCombobox1->setCompleter(completer);
    QLineEdit* edit = VirtualExplorerCombobox1->lineEdit();
    connect(edit, &QLineEdit::returnPressed, this, &TExplorerPanes::GoToTypedPath);
    // textEdited comes from the user's typing and not from text set by code, so a refusal stays
    // marked until the user edits the path.
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkPath(false); });
    connect(VirtualExplorerCombobox1, &QComboBox::activated, this, [this](int index) {
        SetCurrentFolder(VirtualExplorerCombobox1->itemText(index));
    });

    ToolBar2 = Named(new QToolBar(this), "ToolBar2");
    ToolBar2->setIconSize(QSize(16, 16));
    const QStyle* s = style();
    BtnRecentExplorerFiles = Named(ToolBar2->addAction(s->standardIcon(QStyle::SP_DirLinkIcon),
                                                       QStringLiteral("Dossiers récents")),
                                   "BtnRecentExplorerFiles");
    m_recentMenu = Named(new QMenu(this), "MnuRecentExplorerFiles");
    BtnRecentExplorerFiles->setMenu(m_recentMenu);
    // Filled just before it opens, so folders added since the last time are in it.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &TExplorerPanes::RebuildRecentMenu);
    connect(BtnRecentExplorerFiles, &QAction::triggered, this, [this] { OpenRecentFolder(m_recent.Latest()); });
    ToolButton13 = Named(ToolBar2->addAction(s->standardIcon(QStyle::SP_FileDialogToParent),
                                             QStringLiteral("Dossier parent")),
                         "ToolButton13");
    connect(ToolButton13, &QAction::triggered, this, &TExplorerPanes::GoUp);
    BtnListViewDisplay = Named(ToolBar2->addAction(s->standardIcon(QStyle::SP_FileDialogListView),
                                                   QStringLiteral("Affichage")),
                               "BtnListViewDisplay");
    // Splits the button in two: a click goes to the latest recent folder, the arrow beside it
    // opens the whole list.
    if (auto* button = qobject_cast<QToolButton*>(ToolBar2->widgetForAction(BtnRecentExplorerFiles)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

void TExplorerPanes::BuildPanes()
{
    auto* panes = Named(new QSplitter(Qt::Horizontal, this), "PnlExplorerPanes");
    LstRepertoire = Named(new QTreeView(panes), "LstRepertoire");
    LstRepertoire->setModel(m_folderModel);
    LstRepertoire->setHeaderHidden(true);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        LstRepertoire->hideColumn(column);
    AllowDragging(LstRepertoire);
    // Has to follow AllowDragging, which sets extended selection. The tree's current row decides
    // the current folder, so one row at a time is enough.
    LstRepertoire->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeFollower = new TTreeFollower(LstRepertoire, m_folderModel);
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // connection to the old one would stay silent.
    connect(LstRepertoire->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    SetCurrentFolder(m_folderModel->filePath(current));
            });

    // Both file views sit in this stack on the same model; SetView picks the one on show, and each
    // change of folder sets the root of both.
    m_fileViews = Named(new QStackedWidget(panes), "PnlFichierViews");
    LstFichier = Named(new QListView(m_fileViews), "LstFichier");
    LstFichier->setModel(m_fileModel);
    LstFichier->setUniformItemSizes(true);
    LstFichier->setWordWrap(true);
    LstFichier->setTextElideMode(Qt::ElideMiddle);
    LstFichier->setMovement(QListView::Static);
    LstFichier->setResizeMode(QListView::Adjust);
    LstFichier->setLayoutMode(QListView::Batched);  // a large folder is laid out without freezing
    LstFichier->setBatchSize(200);
    AllowDragging(LstFichier);
    new TThumbnailRequester(LstFichier, m_fileModel);
    LstFichierDetails = Named(new QTreeView(m_fileViews), "LstFichierDetails");
    LstFichierDetails->setModel(m_fileModel);
    LstFichierDetails->setRootIsDecorated(false);
    LstFichierDetails->setItemsExpandable(false);
    LstFichierDetails->setUniformRowHeights(true);
    LstFichierDetails->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    LstFichierDetails->header()->setStretchLastSection(false);
    AllowDragging(LstFichierDetails);
    m_fileViews->addWidget(LstFichier);
    m_fileViews->addWidget(LstFichierDetails);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LstFichier),
                                    static_cast<QAbstractItemView*>(LstFichierDetails)})
        connect(view, &QAbstractItemView::activated, this, &TExplorerPanes::Activated);
    panes->addWidget(LstRepertoire);
    panes->addWidget(m_fileViews);
    // Extra width goes to the file views at index 1, while the tree keeps its own.
    panes->setStretchFactor(1, 1);
    panes->setSizes({180, 400});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(VirtualExplorerCombobox1, 1);
    pathRow->addWidget(ToolBar2);
    layout->addLayout(pathRow);
    layout->addWidget(panes, 1);
}

// ---- navigation ----------------------------------------------------------------------------

bool TExplorerPanes::SetCurrentFolder(const QString& folder)
{
    // A path that is empty, missing or a file is refused before anything changes, so callers can
    // report it with the old folder still on show.
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    // One spelling per folder makes the comparison below work: "/a/b/" and "/a/./b" both become
    // "/a/b".
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (path == m_current)
        return true;
    // Set before the tree is moved: if following the path changes the tree's current row, its
    // handler calls back in here with the same path and the comparison above ends the round.
    m_current = path;
    // setRootPath answers an index of the file model, which the views cannot use; they need its
    // counterpart in the thumbnail model.
    const QModelIndex root = m_fileModel->mapFromSource(m_files->setRootPath(path));
    LstFichier->setRootIndex(root);
    LstFichierDetails->setRootIndex(root);
    m_treeFollower->Follow(path);
    ToolButton13->setEnabled(!QDir(path).isRoot());
    ShowPathInBox();
    MainWindowSettings::ExplorerFolder.Write(path);
    // Sent last, so a listener that asks for the current folder finds the views, the box and the
    // setting already changed.
    emit CurrentFolderChanged(path);
    return true;
}

void TExplorerPanes::GoUp()
{
    QDir dir(m_current);
    if (!dir.isRoot() && dir.cdUp())
        SetCurrentFolder(dir.absolutePath());
}

void TExplorerPanes::GoToTypedPath()
{
    const QString text = VirtualExplorerCombobox1->currentText();
    const TFolderTarget target = ResolveFolderPath(text, m_current);
    // The resolver may name a folder that still cannot be shown, so both failures end here. The
    // typed text stays in the box for the user to correct.
    if (target.Folder.isEmpty() || !SetCurrentFolder(target.Folder)) {
        MarkPath(true, FormatMessage(m_messages.ExplorerFolderNotFound, {text}));
        return;
    }
    // SetCurrentFolder leaves the box alone when the folder is already on show: "~" typed in the
    // home folder would stay there as "~" without this.
    ShowPathInBox();
    if (!target.File.isEmpty())
        SelectFile(target.File);
}

void TExplorerPanes::ShowPathInBox()
{
    // Holds back the box's own change signals while its list is emptied and refilled.
    QSignalBlocker quiet(VirtualExplorerCombobox1);
    VirtualExplorerCombobox1->clear();
    for (const QString& folder : FolderAncestry(m_current))
        VirtualExplorerCombobox1->addItem(style()->standardIcon(QStyle::SP_DirIcon), QDir::toNativeSeparators(folder));
    // The ancestry runs from the top, so the last entry is the current folder: "/home/me" gives
    // "/", "/home" and "/home/me", and index 2 is chosen.
    VirtualExplorerCombobox1->setCurrentIndex(VirtualExplorerCombobox1->count() - 1);
    MarkPath(false);
}

// m_pathRejected mirrors the tint on show, so clearing an unmarked box costs nothing. A refusal
// always goes through, and the empty default reason removes the tooltips.
void TExplorerPanes::MarkPath(bool rejected, const QString& reason)
{
    if (!rejected && !m_pathRejected)
        return;  // every keystroke lands here
    m_pathRejected = rejected;
    QLineEdit* edit = VirtualExplorerCombobox1->lineEdit();
    edit->setPalette(QPalette());  // the theme's own, also what the refusal is tinted from
    if (rejected)
        edit->setPalette(RefusedPalette(edit->palette()));
    // A second refusal names its own folder.
    edit->setToolTip(reason);
    VirtualExplorerCombobox1->setToolTip(reason);
}

void TExplorerPanes::SelectFile(const QString& path)
{
    const QModelIndex index = m_fileModel->mapFromSource(m_files->index(path));
    if (!index.isValid())
        return;
    // Each view has its own selection, so both are set and the file is current in whichever style
    // is shown.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LstFichier),
                                    static_cast<QAbstractItemView*>(LstFichierDetails)}) {
        view->setCurrentIndex(index);
        view->scrollTo(index);
    }
}

void TExplorerPanes::Activated(const QModelIndex& index)
{
    const QModelIndex source = m_fileModel->mapToSource(index);
    const QString path = m_files->filePath(source);
    if (m_files->isDir(source)) {
        SetCurrentFolder(path);
        return;
    }
    // Browsing alone does not make a folder recent; opening a file in it does. The list is stored
    // before the signal goes out.
    AddRecentFolder(m_current);
    emit FileActivated(path);
}

// ---- recent folders ------------------------------------------------------------------------

void TExplorerPanes::AddRecentFolder(const QString& folder)
{
    m_recent.Add(folder);
    m_recent.Store();
}

void TExplorerPanes::OpenRecentFolder(const QString& folder)
{
    // The move itself happens in this condition; only a folder that could not be shown goes on to
    // the marking below.
    if (folder.isEmpty() || SetCurrentFolder(folder))
        return;
    // A folder gone since (or a drive not mounted now) stays listed; the box says why.
    VirtualExplorerCombobox1->setEditText(folder);
    MarkPath(true, FormatMessage(m_messages.ExplorerFolderNotFound, {folder}));
}

void TExplorerPanes::RebuildRecentMenu()
{
    m_recentMenu->clear();
    // Each action keeps its own copy of the stored path, since the loop's reference ends with its
    // turn and the caption may use other separators.
    for (const QString& folder : m_recent.Folders())
        connect(m_recentMenu->addAction(QDir::toNativeSeparators(folder)), &QAction::triggered, this,
                [this, folder] { OpenRecentFolder(folder); });
}

// ---- context menus -------------------------------------------------------------------------

void TExplorerPanes::BuildMenus()
{
    m_contextMenu = new TExplorerMenu(this);
    connect(m_contextMenu, &TExplorerMenu::AddRequested, this, &TExplorerPanes::AddRequested);
    connect(m_contextMenu, &TExplorerMenu::RefreshRequested, this, &TExplorerPanes::Refresh);
    // With this context the shortcut works while the focus is on the panes or a widget inside
    // them, which requires the action to be added to the panes as well as to the menu.
    m_contextMenu->MnuExplorerRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_contextMenu->MnuExplorerRefresh);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LstRepertoire),
                                    static_cast<QAbstractItemView*>(LstFichier),
                                    static_cast<QAbstractItemView*>(LstFichierDetails)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& position) { ShowContextMenu(view, position); });
    }

    // restoreState fails on an empty or unreadable state, such as on a first start. Only then does
    // the default apply, so a stored choice of columns wins.
    QHeaderView* header = LstFichierDetails->header();
    // The date taken reads each photo shown: a column the user asks for in the column menu.
    if (!header->restoreState(MainWindowSettings::ExplorerColumns.Read()))
        header->setSectionHidden(m_files->DateTakenColumn(), true);
    m_columnMenu = Named(new QMenu(this), "MnuExplorerColumns");
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& position) {
        RebuildColumnMenu();
        m_columnMenu->popup(header->mapToGlobal(position));
    });
    // Filled once now, so ColumnMenu() has its entries before the header is first right-clicked.
    RebuildColumnMenu();
}

void TExplorerPanes::RebuildColumnMenu()
{
    // The name column always stays; the others (size, type, date) come and go, remembered.
    m_columnMenu->clear();
    QHeaderView* header = LstFichierDetails->header();
    for (int column = 1; column < m_fileModel->columnCount(); ++column) {
        QAction* shown = m_columnMenu->addAction(m_fileModel->headerData(column, Qt::Horizontal).toString());
        shown->setCheckable(true);
        // Checked before toggled is connected, so building the menu neither changes the header nor
        // writes the setting.
        shown->setChecked(!header->isSectionHidden(column));
        connect(shown, &QAction::toggled, this, [header, column](bool on) {
            header->setSectionHidden(column, !on);
            MainWindowSettings::ExplorerColumns.Write(header->saveState());
        });
    }
}

void TExplorerPanes::ShowContextMenu(QAbstractItemView* view, const QPoint& position)
{
    const QModelIndex under = view->indexAt(position);
    // A click inside a multiple selection keeps it whole. In the tree, a new current row also
    // changes the current folder through the currentChanged handler.
    if (under.isValid() && !view->selectionModel()->isSelected(under))
        view->setCurrentIndex(under);
    // A click on empty space passes no paths, even when items are selected elsewhere in the view.
    m_contextMenu->SetPaths(under.isValid() ? SelectedPaths(view) : QStringList());
    m_contextMenu->Menu()->popup(view->viewport()->mapToGlobal(position));
}

QStringList TExplorerPanes::SelectedPaths(QAbstractItemView* view) const
{
    QStringList paths;
    // The details view selects whole rows and reports an index for each column; taking column 0
    // alone lists a file once.
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        if (index.column() != 0)
            continue;
        paths << (view == LstRepertoire ? m_folderModel->filePath(index)
                                        : m_files->filePath(m_fileModel->mapToSource(index)));
    }
    return paths;
}

void TExplorerPanes::Refresh()
{
    // Leaving a folder marks its listing stale; coming back lists it again from the disk.
    const QString folder = m_current;
    // SetCurrentFolder cannot do this, as it returns early for the folder on show. m_current stays
    // unchanged during the detour, and both views then get the root index afresh.
    m_files->setRootPath(QString());
    const QModelIndex root = m_fileModel->mapFromSource(m_files->setRootPath(folder));
    LstFichier->setRootIndex(root);
    LstFichierDetails->setRootIndex(root);
}

// ---- view style ----------------------------------------------------------------------------

void TExplorerPanes::SetView(TExplorerView view, int side)
{
    m_view = view;
    if (view == TExplorerView::Details) {
        // Thumbnails are the one style that passes a real side; the details and the plain list
        // pass 0.
        m_fileModel->SetThumbnailSide(0);
        m_fileViews->setCurrentWidget(LstFichierDetails);
        return;
    }
    const bool thumbnails = view == TExplorerView::Thumbnails;
    LstFichier->setViewMode(thumbnails ? QListView::IconMode : QListView::ListMode);
    LstFichier->setFlow(thumbnails ? QListView::LeftToRight : QListView::TopToBottom);
    LstFichier->setWrapping(thumbnails);
    LstFichier->setMovement(QListView::Static);  // IconMode would make items movable
    LstFichier->setResizeMode(QListView::Adjust);
    if (thumbnails) {
        LstFichier->setIconSize(QSize(side, side));
        // With a side of 80 and a font 16 pixels high, a cell is 100 wide and 80 + 20 + 32 = 132
        // high.
        LstFichier->setGridSize(QSize(side + ThumbnailGap, side + ThumbnailGap + 2 * fontMetrics().height()));
    } else {
        const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
        LstFichier->setIconSize(QSize(small, small));
        // An empty size turns the grid off, so rows take the height of their own content.
        LstFichier->setGridSize(QSize());
    }
    AllowDragging(LstFichier);  // the list's mode and movement reset its drag settings
    m_fileModel->SetThumbnailSide(thumbnails ? side : 0);
    m_fileViews->setCurrentWidget(LstFichier);
}
