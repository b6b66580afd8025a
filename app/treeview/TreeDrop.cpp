/*
 * Handles drops on the project tree, either nodes dragged within it or files and folders from
 * outside. Drop turns the position into a target and attach mode, then moves the nodes at once or
 * starts a job that adds the paths. The job runs in slices driven by a zero-interval timer, so the
 * window stays responsive between them. Completion, failure and cancelling all end in Finish,
 * which recounts the project, restores the cursor and informs the host. m_job marks a running
 * drop, and one runs at a time.
 */
#include "app/treeview/TreeDrop.h"
#include "app/pluginhost/CommandGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressDialog>
#include <QSet>
#include <QTimer>
#include <QUrl>

TDropPlace DropAttachMode(TDropMode mode, TPhotoNode* target, TPhotoNode* focused, const TPhotoTree& tree)
{
    // The first top-level node is the project root. If the tree has none, the place may come back
    // with a null Target, which the callers test for.
    TPhotoNode* projectRoot = tree.FirstTopLevel();
    if (!target)
        target = focused;
    // No node at all stands for the hidden root, whose drops go into the project root.
    if (!target)
        return {projectRoot, TAttachMode::AddChildLast};
    TAttachMode attach = TAttachMode::AddChildLast;
    switch (mode) {
    case TDropMode::Above:
        attach = TAttachMode::InsertBefore;
        break;
    case TDropMode::Below:
        attach = TAttachMode::InsertAfter;
        break;
    case TDropMode::OnNode:
    case TDropMode::Nowhere:
        attach = target->Data.IsFolder ? TAttachMode::AddChildLast : TAttachMode::InsertAfter;
        break;
    }
    // Nothing may land beside the project root, so a drop above or below it becomes a drop into
    // it.
    if (target == projectRoot)
        attach = TAttachMode::AddChildLast;
    return {target, attach};
}

namespace {

// Invalidates a node's size and those of its folders up to the top: whatever a plug-in counts
// for a folder, a folder whose content changed is measured again.
void InvalidateUpwards(TPhotoNode* node)
{
    for (TPhotoNode* n = node; n; n = n->Parent())
        TProject::InvalidateNodeSize(n);
}

// A node counts as inside itself, so MoveNodes also rejects a drop of a node onto itself.
bool Inside(const TPhotoNode* node, const TPhotoNode* ancestor)
{
    for (const TPhotoNode* n = node; n; n = n->Parent())
        if (n == ancestor)
            return true;
    return false;
}

} // namespace

void MoveNodes(TProject& project, const QList<TPhotoNode*>& nodes, const TDropPlace& place)
{
    if (!place.Target)
        return;
    const QSet<TPhotoNode*> chosen(nodes.begin(), nodes.end());
    QList<TPhotoNode*> moving;
    for (TPhotoNode* node : nodes) {
        bool carried = false;  // inside another moved node: it travels with that one
        for (TPhotoNode* p = node->Parent(); p && !carried; p = p->Parent())
            carried = chosen.contains(p);
        // The root stays put, and a node cannot move into its own subtree: dropping folder F on
        // its child C leaves F out of the list.
        if (!carried && node != project.ProjectRoot() && !Inside(place.Target, node))
            moving << node;
    }
    if (moving.isEmpty())
        return;
    // Sizes are invalidated before the move, while Parent() still leads to the old folders, and
    // again afterwards for the new ones.
    for (TPhotoNode* node : moving)
        InvalidateUpwards(node);
    TPhotoNode* reference = place.Target;
    TAttachMode mode = place.Mode;
    for (TPhotoNode* node : moving) {
        if (!project.Tree().Move(node, reference, mode))
            continue;
        // The next node follows this one, so a selection keeps its order.
        if (mode == TAttachMode::InsertAfter)
            reference = node;
    }
    for (TPhotoNode* node : moving)
        InvalidateUpwards(node);
    InvalidateUpwards(place.Target);
    project.RecountProject();
}

TTreeDrop::TTreeDrop(TProject& project, const TMainMessages& messages, QWidget* window, THost host)
    : QObject(window), m_project(project), m_messages(messages), m_window(window), m_host(std::move(host)),
      m_slices(new QTimer(this))
{
    // A single shot with interval 0 fires once the event loop is reached again, so painting and a
    // click on Cancel get their turn between slices.
    m_slices->setSingleShot(true);
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &TTreeDrop::RunSlice);
}

TTreeDrop::~TTreeDrop()
{
    // The window (and the project) goes: a running drop just stops.
    if (m_job)
        QGuiApplication::restoreOverrideCursor();
}

QString TTreeDrop::NodesMimeType() { return QStringLiteral("application/x-marrowbytools-tree-nodes"); }

QMimeData* TTreeDrop::DragNodes(const QList<TPhotoNode*>& nodes)
{
    // The nodes stay here and the mime data carries a token alone. Process id, object address and
    // serial number tell this drag from those of other programs, other windows and earlier drags.
    m_dragged = nodes;
    m_dragToken = QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                  QByteArray::number(quintptr(this)) + ':' + QByteArray::number(++m_dragSerial);
    auto* data = new QMimeData;
    data->setData(NodesMimeType(), m_dragToken);
    return data;
}

bool TTreeDrop::CanDrop(const QMimeData* data) const
{
    return data && m_project.Plugin() && !Busy() && (data->hasUrls() || data->hasFormat(NodesMimeType()));
}

bool TTreeDrop::Drop(const QMimeData* data, TDropMode mode, TPhotoNode* target)
{
    if (!CanDrop(data))
        return false;
    const TDropPlace place = DropAttachMode(mode, target, m_host.Focused ? m_host.Focused() : nullptr, m_project.Tree());
    if (!place.Target)
        return false;
    // Tested before the URLs, so data that carries both formats is taken as a move of nodes.
    if (data->hasFormat(NodesMimeType())) {
        if (data->data(NodesMimeType()) != m_dragToken)
            return false;  // another window's or program's nodes: nothing of them is here
        // Taking the list and clearing the token uses the drag up: the same data dropped again no
        // longer finds its nodes.
        const QList<TPhotoNode*> nodes = std::exchange(m_dragged, {});
        m_dragToken.clear();
        RunGuarded([&] { MoveNodes(m_project, nodes, place); });
        if (m_host.Changed)
            m_host.Changed(place.Target);
        return true;
    }
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
    if (paths.isEmpty())
        return false;
    // The host gets the folder that holds the first path, with a closing separator:
    // "/photos/a.jpg" gives "/photos/".
    if (m_host.RecentFolder)
        m_host.RecentFolder(QFileInfo(paths.first()).absolutePath() + QLatin1Char('/'));
    AddPaths(paths, place);
    return true;
}

void TTreeDrop::AddPaths(const QStringList& paths, const TDropPlace& place)
{
    if (Busy() || !place.Target || !m_project.Plugin())
        return;
    InvalidateUpwards(place.Target);
    m_job = std::make_unique<TAddPathsJob>(m_project, paths, place.Target, place.Mode);
    m_cancelled = false;
    emit PathsAdding(paths);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // The first slice runs at once, so a small drop can be finished, with Finished emitted, before
    // AddPaths returns and without a progress window. PathsAdding therefore has to go out earlier.
    RunSlice();
}

void TTreeDrop::RunSlice()
{
    if (!m_job)
        return;
    bool done = true;
    if (!m_cancelled && !RunGuarded([&] { done = m_job->Step(SliceBudget); }))
        done = true;  // a failure ends the drop; what was added stays
    if (done || m_cancelled) {
        Finish();
        return;
    }
    // Keep the target open while the drop goes on: each slice's update resets the view.
    m_project.Tree().RequestExpand(m_job->Target());
    ShowProgress();
    m_slices->start();
}

void TTreeDrop::ShowProgress()
{
    if (!m_progress) {
        m_progress = new QProgressDialog(m_window);
        m_progress->setObjectName(QStringLiteral("FrmDropProgress"));
        m_progress->setWindowTitle(QCoreApplication::applicationName());
        m_progress->setWindowModality(Qt::WindowModal);  // the tree stays as the drop sees it
        // The range 0 to 0 shows a busy bar, as the total is not known; the label carries the
        // running count instead.
        m_progress->setRange(0, 0);
        m_progress->setMinimumDuration(0);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setCancelButtonText(m_messages.MsgDlgCancel);
        connect(m_progress, &QProgressDialog::canceled, this, &TTreeDrop::Cancel);
        m_progress->show();
    }
    m_progress->setLabelText(FormatMessage(m_messages.AddingPhotos, {QString::number(m_job->Entries())}));
}

void TTreeDrop::Cancel()
{
    if (!m_job)
        return;
    m_cancelled = true;
    m_slices->stop();
    Finish();
}

void TTreeDrop::Finish()
{
    if (!m_job)
        return;
    // Moving the job out first clears m_job, so a second call of Finish or Cancel returns at once,
    // while the local pointer keeps target and duplicate counts readable to the end.
    const std::unique_ptr<TAddPathsJob> job = std::move(m_job);
    m_slices->stop();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    TPhotoNode* target = job->Target();
    InvalidateUpwards(target);
    // One recount for the whole drop, also when it was cancelled or failed halfway.
    RunGuarded([&] { m_project.RecountProject(); });
    // In the other modes the new nodes are siblings of the target, so opening it would not reveal
    // them.
    if (job->Mode() == TAttachMode::AddChildFirst || job->Mode() == TAttachMode::AddChildLast)
        m_project.Tree().RequestExpand(target);
    // Pairs with the override set in AddPaths; the destructor does the same for a job still
    // running, as override cursors stack up and each needs its own restore.
    QGuiApplication::restoreOverrideCursor();
    // Duplicates are reported in one message: with three of them, the first one's name and the
    // number 3.
    if (job->Duplicates() > 0 && m_host.Status)
        m_host.Status(FormatMessage(m_messages.PhotoAlreadyThere,
                                    {job->FirstDuplicate(), QString::number(job->Duplicates())}));
    if (m_host.Changed)
        m_host.Changed(target);
    emit Finished();
}
