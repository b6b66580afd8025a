#pragma once
// The data record of every node of the project tree, and the node itself. Plug-ins receive
// nodes read-only: they read FileName, Values and IsFolder and follow Parent() links.

#include <QString>
#include <memory>
#include <vector>

// Rotation codes of a photo.
enum TRotation : quint8 {
    RotateNone = 0,       // upright
    RotateAuto = 1,       // from the photo's EXIF orientation
    RotateLeft = 2,       // a quarter turn counter-clockwise
    RotateRight = 3,      // a quarter turn clockwise
    RotateUpsideDown = 4  // half a turn
};

struct TPhotoNodeData {
    bool CaptionCached = false;  // Caption holds the plug-in's caption for this node
    QString Caption;             // cached GetNodeCaption answer
    QString FileName;            // photo: full path; folder: its name or disk path; root: empty
    QString Values;              // the node's values, name=value lines joined by CR LF
    bool IsFolder = false;       // folders and the project root
    qint64 CachedBytes = -1;     // bytes from GetNodeSize; -1 = not known yet
    qint32 CachedCount = 0;      // photos from GetNodeSize; meaningful when CachedBytes != -1
    quint8 Rotate = RotateNone;  // rotation code (photos only)
};

// A node of the project tree: its record, its parent and its ordered children.
// The tree (app/project) creates, moves and frees nodes; plug-ins only read them.
class TPhotoNode {
public:
    TPhotoNodeData Data;

    TPhotoNode* Parent() const { return m_parent; }
    int ChildCount() const { return int(m_children.size()); }
    TPhotoNode* Child(int index) const { return m_children.at(size_t(index)).get(); }
    bool HasChildren() const { return !m_children.empty(); }
    // Position among the parent's children (or among the top-level nodes).
    int Index() const { return m_index; }

private:
    friend class TPhotoTree;
    TPhotoNode* m_parent = nullptr;
    int m_index = 0;
    std::vector<std::unique_ptr<TPhotoNode>> m_children;
};
