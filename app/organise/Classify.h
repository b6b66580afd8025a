#pragma once
// Gathering the photos of folders into new date folders: one per hour, day, week, month or
// year, one for all, or a new one whenever a number of hours has passed since the first photo
// of the current group. Only the tree changes. Each photo's date is read once, when it is
// collected; the grouping reads nothing from disk.

#include "app/organise/PhotoFactReader.h"
#include "app/project/PhotoTree.h"

#include <QList>
#include <QSet>

enum class TClassifyMode { Hour = 0, Day = 1, Week = 2, Month = 3, Year = 4, All = 5, ElapsedTime = 6 };

struct TClassifyOptions {
    TClassifyMode Mode = TClassifyMode::Day;
    int ElapsedHours = 24;                // the gap of the elapsed-time mode
    bool BreakExistingDirectory = false;  // first pull the photos out of the existing subfolders
};

// Whether Current belongs to the group started by Previous (0 before the first group).
bool SameGroup(const TClassifyOptions& options, TDateTime previous, TDateTime current);
// The name of a group folder: the date of its first photo written with the mode's pattern.
QString GroupFolderName(TClassifyMode mode, TDateTime date);

class TClassifier {
public:
    // Makes a new folder named Name as the last child of Parent.
    using TFolderHook = std::function<TPhotoNode*(const QString& name, TPhotoNode* parent)>;

    TClassifier(TPhotoTree& tree, const TClassifyOptions& options, TFolderHook createFolder,
                TPhotoFactReader reader = {});

    // Lists the photos of every selected folder (or of the folder holding a selected photo),
    // pulling them out of subfolders first when asked.
    void Collect(const QList<TPhotoNode*>& selected);
    // Moves the listed photos into new group folders, appended to each target folder.
    void Group();

private:
    struct TItem {
        TPhotoNode* Node;
        TDateTime Date;
    };
    struct TGroup {
        TPhotoNode* Target;
        QList<TItem> Items;
    };
    void Collect(TPhotoNode* target, TPhotoNode* scanned);
    TGroup& GroupOf(TPhotoNode* target);

    TPhotoTree& m_tree;
    TClassifyOptions m_options;
    TFolderHook m_createFolder;
    TPhotoFactReader m_reader;
    QList<TGroup> m_groups;           // in order of creation
    QSet<TPhotoNode*> m_collected;    // each node is listed once, however often it is reached
    QSet<TPhotoNode*> m_removed;      // emptied subfolders taken out of the tree
};
