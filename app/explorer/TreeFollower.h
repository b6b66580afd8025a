#pragma once
// Keeps one folder of a file-system tree in view. The model lists folders lazily on its own
// thread, so the folder's ancestors fill in, get sorted and push it around for a while after
// it was asked for, and the tree's size settles only once its window is laid out: the folder
// is revealed again (ancestors expanded, scrolled into the middle when out of sight) after
// each of these, until the user takes over the tree (a click, a key, the wheel, the scroll
// bar) or another folder is asked for.

#include <QObject>
#include <QString>

class QFileSystemModel;
class QTimer;
class QTreeView;

class TTreeFollower : public QObject {
    Q_OBJECT
public:
    TTreeFollower(QTreeView* tree, QFileSystemModel* model);

    // Makes Folder the tree's current item and keeps it in view. A folder the tree does not
    // list (a hidden one) leaves the tree without a current item.
    void Follow(const QString& folder);
    bool Following() const { return m_following; }
    // Whether the followed folder's row lies wholly inside the tree's viewport, top to bottom.
    bool FolderInView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Current item and expanded ancestors now; the scroll on the next turn, once the tree has
    // laid out the rows just expanded or inserted.
    void Reveal();
    void Scroll();
    void Stop() { m_following = false; }

    QTreeView* m_tree;
    QFileSystemModel* m_model;
    QTimer* m_scroll;
    QString m_folder;
    bool m_following = false;
};
