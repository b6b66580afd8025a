#pragma once
// Sorting folders of the project tree by name, date taken, size or extension. Only the order
// of siblings changes; nothing on disk is touched. Each node's key is read once per run and
// the merge sort is stable: nodes with equal keys keep their order in both directions.

#include "app/organise/PhotoFactReader.h"
#include "app/project/PhotoTree.h"

#include <QHash>
#include <QList>

enum class TSortCriteria { Name = 0, Date = 1, Size = 2, Extension = 3 };

struct TSortOptions {
    TSortCriteria Criteria = TSortCriteria::Date;
    bool Descending = false;
    bool SortDirectories = false;  // folders are also ordered among themselves
    bool Recursive = false;        // also sort inside every folder below
};

class TSorter {
public:
    TSorter(TPhotoTree& tree, const TSortOptions& options, TPhotoFactReader reader = {});

    // Sorts the folder of every selected node (a folder itself, or the folder holding a photo),
    // in the order given. True when any order changed.
    bool SortSelection(const QList<TPhotoNode*>& selected);
    // Sorts one folder (and, when recursive, every folder below it).
    bool SortFolder(TPhotoNode* folder);

    // -1, 0 or 1, as the sort orders two nodes.
    int Compare(TPhotoNode* a, TPhotoNode* b);

private:
    struct TKey {
        QString Text;       // name or extension
        double Number = 0;  // date value or size
    };
    const TKey& KeyOf(TPhotoNode* node);
    void MergeSort(std::vector<TPhotoNode*>& nodes, std::vector<TPhotoNode*>& scratch, size_t begin, size_t end);

    TPhotoTree& m_tree;
    TSortOptions m_options;
    TPhotoFactReader m_reader;
    QHash<TPhotoNode*, TKey> m_keys;  // read once per run
};

// The extension of a path's file name, from its last "." (dot included); empty when none.
QString FileExtensionPart(const QString& path);
