#pragma once
// How a node of the project tree looks: its image, its font colour and its hints. Pure
// answers from the node; only the hints of a photo read its file (the date taken), and the
// missing-file colour comes from the kept answers of TFileStates.

#include "app/project/Project.h"
#include "app/treeview/FileStates.h"
#include "app/treeview/TreePlan.h"

#include <QColor>
#include <QIcon>

class TNodeLook {
public:
    // Raw files and videos have icons of their own beside the photo's.
    enum TImage { ImageProjectRoot = 0, ImageFolder = 1, ImagePhoto = 2, ImageRaw = 3, ImageVideo = 4 };

    TNodeLook(TProject& project, TFileStates& states);
    // What the run's plan says of the nodes: their captions, marks and the problems' hints.
    void SetPlan(const TTreePlan* plan) { m_plan = plan; }

    TImage ImageIndex(const TPhotoNode* node) const;
    QIcon Icon(const TPhotoNode* node) const;
    // Navy for folders, red for photos that are no pictures or whose file is missing; an
    // invalid colour leaves the tree's own.
    QColor FontColour(const TPhotoNode* node) const;
    // A node the plan marks: tinted red where the run would stop or leave it, amber where it
    // goes on otherwise than the caption says; invalid for the tree's own.
    QColor Background(const TPhotoNode* node, const QPalette& palette) const;
    // The plan's caption of the node (the run's counters); empty: the plug-in's caption stands.
    QString PlannedCaption(const TPhotoNode* node) const;
    // The path, then the number of direct children of a folder, or on a line of its own the
    // date taken of a photo and its source ("Date : 25/12/2005 14:30:00 (DateTimeOriginal)").
    QString Hint(const TPhotoNode* node) const;
    // ... then what the plan found there, a problem a line.
    // The hint on one line, for the status bar.
    QString StatusHint(const TPhotoNode* node) const;

    static QColor Navy() { return QColor(0, 0, 128); }
    static QColor Red() { return QColor(255, 0, 0); }

private:
    // The photo's date line of both hints; empty for a missing file.
    QString DateLine(const TPhotoNode* node) const;
    TNodeMark Mark(const TPhotoNode* node) const;
    // The plan's problems of the node, one a line; empty when none.
    QString PlanHint(const TPhotoNode* node) const;
    // A folder's path with what it holds, its files and its folders counted apart.
    QString FolderLine(const TPhotoNode* node) const;
    // The hint's lines (path, children or date, the plan's problems) joined by Separator.
    QString LinesOf(const TPhotoNode* node, QStringView separator) const;

    TProject& m_project;
    TFileStates& m_states;
    const TTreePlan* m_plan = nullptr;
    QIcon m_icons[5];
};
