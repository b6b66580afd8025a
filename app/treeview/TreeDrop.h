#pragma once
// Drops on the project tree: where a drop goes (DropAttachMode), moving the tree's own nodes,
// and adding the files and folders other programs drag in (text/uri-list). A large drop runs
// in slices from the event loop behind a window-modal progress dialog with a cancel button;
// the tree is recounted once when it ends, however it ends.

#include "app/project/AddPaths.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QMimeData;
class QProgressDialog;
class QTimer;
class QWidget;

// Where the pointer was relative to the node under it.
enum class TDropMode { Above, Below, OnNode, Nowhere };

struct TDropPlace {
    TPhotoNode* Target = nullptr;  // nullptr: no project to drop into
    TAttachMode Mode = TAttachMode::AddChildLast;
    bool operator==(const TDropPlace&) const = default;
};

// Target is the node under the pointer (nullptr for none); Focused the tree's focused node.
// Nothing is ever placed beside the project root.
TDropPlace DropAttachMode(TDropMode mode, TPhotoNode* target, TPhotoNode* focused, const TPhotoTree& tree);

// Moves Nodes (with their subtrees, in the given order) to Place; nodes inside another moved
// node travel with it, the project root and moves into a node's own subtree are left out.
// Values and rotation go along untouched. Sizes of what changed are invalidated; recounts.
void MoveNodes(TProject& project, const QList<TPhotoNode*>& nodes, const TDropPlace& place);

class TTreeDrop : public QObject {
    Q_OBJECT
public:
    struct THost {
        std::function<TPhotoNode*()> Focused;
        // After a drop or a move: the selection-change handling, the gauge and the commands.
        std::function<void(TPhotoNode* target)> Changed;
        // The folder of a drop's first path, for the recent explorer folders.
        std::function<void(const QString& folder)> RecentFolder;
        // A line for the status bar (photos a drop left out).
        std::function<void(const QString& text)> Status;
    };
    TTreeDrop(TProject& project, const TMainMessages& messages, QWidget* window, THost host);
    ~TTreeDrop() override;

    // The tree's own drag format: it names the drag, whose nodes stay here.
    static QString NodesMimeType();
    QMimeData* DragNodes(const QList<TPhotoNode*>& nodes);

    // Drops are taken while a plug-in is bound and no drop is running.
    bool CanDrop(const QMimeData* data) const;
    bool Drop(const QMimeData* data, TDropMode mode, TPhotoNode* target);

    // Adds disk paths at Place; the first slice runs at once, the rest from the event loop.
    void AddPaths(const QStringList& paths, const TDropPlace& place);
    bool Busy() const { return m_job != nullptr; }
    void Cancel();

    // Longest run of one slice before the window gets the event loop back.
    std::chrono::milliseconds SliceBudget{40};

signals:
    // Paths from a file manager or the explorer panes are being added.
    void PathsAdding(const QStringList& paths);
    // A drop's adding ended (finished, cancelled or failed); the tree is recounted.
    void Finished();

private:
    void RunSlice();
    void Finish();
    void ShowProgress();

    TProject& m_project;
    const TMainMessages& m_messages;
    QWidget* m_window;
    THost m_host;
    std::unique_ptr<TAddPathsJob> m_job;
    QTimer* m_slices;
    QPointer<QProgressDialog> m_progress;
    bool m_cancelled = false;
    // The nodes of the drag this tree started; its token tells them from another instance's.
    QList<TPhotoNode*> m_dragged;
    QByteArray m_dragToken;
    quint64 m_dragSerial = 0;
};
