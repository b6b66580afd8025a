#pragma once
// An optional extension of the contract for the host's recount of node sizes (GetNodeSize over
// the whole tree). A plug-in offers it through IPlugInObject::QueryRecountControl; the host
// treats nullptr as "not supported": it then asks each size on its own and passes GetNodeSize
// an empty ChildrenXml.

#include <QStringList>

class IRecountControl {
public:
    virtual ~IRecountControl() = default;
    // True when GetNodeSize reads its ChildrenXml argument: the host then builds, for every
    // node it asks, the Items text of the node and its whole subtree (costly on large and deep
    // projects). False: the host passes an empty text.
    virtual bool SizeNeedsChildrenXml() = 0;
    // Bracket one recount: every GetNodeSize between them belongs to the same pass over the
    // tree, so facts that many files share (the block size of their volume) may be looked up
    // once and kept until EndRecount. The host calls EndRecount on every exit, also when a
    // GetNodeSize threw; EndRecount must not throw.
    virtual void BeginRecount() = 0;
    // Called once after BeginRecount, before the first GetNodeSize, when the recount is about
    // to measure photos: their paths, in the order it will ask for them (folders left out).
    // The plug-in may read those files ahead, on other threads; GetNodeSize is still called
    // for every node and must answer as it would unannounced.
    virtual void AnnounceFiles(const QStringList& filePaths) = 0;
    virtual void EndRecount() = 0;
};
