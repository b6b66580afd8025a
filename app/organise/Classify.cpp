/*
 * Files photos into date folders in two passes. Collect() walks the selected folders and lists
 * each photo with its date under a target folder; Group() then sorts each list and opens a new
 * folder whenever SameGroup() refuses the next photo. The lists hold bare node pointers, so the
 * tree must not change between the two passes.
 */
#include "app/organise/Classify.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {

// A date value as local date and time fields; 0 reads as 30 December 1899 00:00.
QDateTime Fields(TDateTime value)
{
    // floor keeps the time of day positive before the epoch: -0.25 gives day -1 and fraction 0.75,
    // so 29 December 1899 18:00.
    const double days = std::floor(value);
    // Rounding just before midnight can give 86400000, which is no valid time; the bound holds it
    // at 23:59:59.999 of the same day.
    const qint64 msec = qBound<qint64>(0, qint64(std::llround((value - days) * 86400000.0)), qint64(86399999));
    return QDateTime(DateValueEpoch().addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(msec)));
}

QString Pattern(TClassifyMode mode)
{
    switch (mode) {
    case TClassifyMode::Hour:
    case TClassifyMode::ElapsedTime: return QStringLiteral("yyyyMMddHH");
    case TClassifyMode::Day:
    // A week's folder is named after the day of its first photo, not after a week number.
    case TClassifyMode::Week: return QStringLiteral("yyyyMMdd");
    case TClassifyMode::Month: return QStringLiteral("yyyyMM");
    case TClassifyMode::Year:
    case TClassifyMode::All: break;
    }
    return QStringLiteral("yyyy");
}

// Dates less than a millisecond apart count as equal.
qint64 Milliseconds(TDateTime value) { return std::llround(value * 86400000.0); }

}  // namespace

QString GroupFolderName(TClassifyMode mode, TDateTime date) { return Fields(date).toString(Pattern(mode)); }

bool SameGroup(const TClassifyOptions& options, TDateTime previous, TDateTime current)
{
    const QDateTime p = Fields(previous), c = Fields(current);
    switch (options.Mode) {
    case TClassifyMode::Hour:
    case TClassifyMode::Month:
        return p.toString(Pattern(options.Mode)) == c.toString(Pattern(options.Mode));
    case TClassifyMode::Day: return std::floor(previous) == std::floor(current);
    case TClassifyMode::Week:
        // ISO weeks, but within one calendar year: 31 December and 1 January part ways.
        return p.date().weekNumber() == c.date().weekNumber() && p.date().year() == c.date().year();
    case TClassifyMode::Year: return p.date().year() == c.date().year();
    case TClassifyMode::All: return previous > 0;
    case TClassifyMode::ElapsedTime:
        // Whole hours count: with ElapsedHours 24, a gap of 23 h 59 min gives 23 and stays, 24 h
        // 30 min gives 24 and parts. With 0 no photo joins another.
        return previous > 0 && std::trunc(std::fabs(current - previous) * 24) < options.ElapsedHours;
    }
    return false;
}

TClassifier::TClassifier(TPhotoTree& tree, const TClassifyOptions& options, TFolderHook createFolder,
                         TPhotoFactReader reader)
    : m_tree(tree), m_options(options), m_createFolder(std::move(createFolder)), m_reader(std::move(reader))
{
}

TClassifier::TGroup& TClassifier::GroupOf(TPhotoNode* target)
{
    // The returned reference points into m_groups and is good only until the next append.
    for (TGroup& group : m_groups)
        if (group.Target == target)
            return group;
    m_groups.append(TGroup{target, {}});
    return m_groups.last();
}

void TClassifier::Collect(const QList<TPhotoNode*>& selected)
{
    // Folders are resolved first: pulling photos up may remove a selected subfolder.
    QList<TPhotoNode*> targets;
    for (TPhotoNode* node : selected)
        if (TPhotoNode* folder = node->Data.IsFolder ? node : node->Parent())
            targets.append(folder);
    for (TPhotoNode* target : targets)
        if (!m_removed.contains(target))
            Collect(target, target);
}

void TClassifier::Collect(TPhotoNode* target, TPhotoNode* scanned)
{
    TPhotoNode* child = scanned->HasChildren() ? scanned->Child(0) : nullptr;
    while (child) {
        // The next sibling is taken first: handling the child may move or remove it.
        TPhotoNode* next = child->Index() + 1 < scanned->ChildCount() ? scanned->Child(child->Index() + 1) : nullptr;
        if (child->HasChildren()) {
            if (m_options.BreakExistingDirectory)
                Collect(target, child);
        } else if (!m_collected.contains(child)) {
            // Pulled-up photos land at the end of target, where the outer loop can meet them
            // again; this set stops a second listing.
            m_collected.insert(child);
            GroupOf(target).Items.append({child, m_reader.Date(child->Data.FileName)});
            if (target != scanned) {
                m_tree.Move(child, target, TAttachMode::AddChildLast);
                if (!scanned->HasChildren()) {
                    m_removed.insert(scanned);
                    m_tree.Delete(scanned);
                    // scanned has left the tree and must not be touched; the calling level goes on
                    // with the sibling it took beforehand.
                    return;
                }
            }
        }
        child = next;
    }
}

void TClassifier::Group()
{
    for (TGroup& group : m_groups) {
        std::stable_sort(group.Items.begin(), group.Items.end(), [](const TItem& a, const TItem& b) {
            return Milliseconds(a.Date) < Milliseconds(b.Date);
        });
        TDateTime previous = 0;
        TPhotoNode* folder = nullptr;
        for (const TItem& item : group.Items) {
            if (!folder || !SameGroup(m_options, previous, item.Date)) {
                folder = m_createFolder(GroupFolderName(m_options.Mode, item.Date), group.Target);
                if (!folder)
                    return;
                // Set only when a folder opens, so gaps count from its first photo: with 24 hours
                // and photos at 0, 20 and 30 h, the third starts a new folder.
                previous = item.Date;
            }
            m_tree.Move(item.Node, folder, TAttachMode::AddChildLast);
        }
    }
}
