#include "app/organise/Sort.h"

#include "app/project/Project.h"

QString FileExtensionPart(const QString& path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

TSorter::TSorter(TPhotoTree& tree, const TSortOptions& options, TPhotoFactReader reader)
    : m_tree(tree), m_options(options), m_reader(std::move(reader))
{
}

const TSorter::TKey& TSorter::KeyOf(TPhotoNode* node)
{
    auto found = m_keys.constFind(node);
    if (found != m_keys.constEnd())
        return *found;
    TKey key;
    const QString& path = node->Data.FileName;
    switch (m_options.Criteria) {
    case TSortCriteria::Name: key.Text = FileNamePart(path); break;
    case TSortCriteria::Date: key.Number = m_reader.Date(path); break;
    case TSortCriteria::Size: key.Number = double(m_reader.Size(path)); break;
    case TSortCriteria::Extension: key.Text = FileExtensionPart(path); break;
    }
    return *m_keys.insert(node, key);
}

int TSorter::Compare(TPhotoNode* a, TPhotoNode* b)
{
    // Folders keep their places among themselves unless asked; a folder and a photo always
    // compare by the key.
    if (a->Data.IsFolder && b->Data.IsFolder && !m_options.SortDirectories)
        return 0;
    const TKey& ka = KeyOf(a);
    const TKey& kb = KeyOf(b);
    if (m_options.Criteria == TSortCriteria::Name || m_options.Criteria == TSortCriteria::Extension) {
        // Code-point order: case counts, accented letters after all unaccented ones.
        const int c = QString::compare(ka.Text, kb.Text, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return ka.Number < kb.Number ? -1 : (ka.Number > kb.Number ? 1 : 0);
}

// A top-down merge sort rather than std::stable_sort: with folders left unordered among
// themselves the comparison is not a strict weak order, and this procedure gives one defined
// result for it. Equal nodes keep their order in both directions.
void TSorter::MergeSort(std::vector<TPhotoNode*>& nodes, std::vector<TPhotoNode*>& scratch, size_t begin,
                        size_t end)
{
    if (end - begin < 2)
        return;
    const size_t middle = begin + (end - begin) / 2;
    MergeSort(nodes, scratch, begin, middle);
    MergeSort(nodes, scratch, middle, end);
    size_t a = begin, b = middle, out = begin;
    while (a < middle && b < end) {
        const int c = Compare(nodes[a], nodes[b]);
        const bool takeSecond = m_options.Descending ? c < 0 : c > 0;
        scratch[out++] = takeSecond ? nodes[b++] : nodes[a++];
    }
    while (a < middle)
        scratch[out++] = nodes[a++];
    while (b < end)
        scratch[out++] = nodes[b++];
    std::copy(scratch.begin() + qsizetype(begin), scratch.begin() + qsizetype(end), nodes.begin() + qsizetype(begin));
}

bool TSorter::SortFolder(TPhotoNode* folder)
{
    std::vector<TPhotoNode*> children;
    children.reserve(size_t(folder->ChildCount()));
    for (int i = 0; i < folder->ChildCount(); ++i)
        children.push_back(folder->Child(i));
    std::vector<TPhotoNode*> scratch(children.size());
    MergeSort(children, scratch, 0, children.size());
    bool changed = m_tree.Reorder(folder, children);
    if (m_options.Recursive)
        for (TPhotoNode* child : children)
            if (child->HasChildren())
                changed = SortFolder(child) || changed;
    return changed;
}

bool TSorter::SortSelection(const QList<TPhotoNode*>& selected)
{
    bool changed = false;
    for (TPhotoNode* node : selected) {
        TPhotoNode* folder = node->Data.IsFolder ? node : node->Parent();
        if (folder)
            changed = SortFolder(folder) || changed;
    }
    return changed;
}
