#pragma once
// The main window's commands: one QAction each, named as the language files address them,
// with caption, shortcut and hint ("tooltip|status text").

#include "app/treeview/RotationCommands.h"

#include <QAction>
#include <array>

struct TMainActions {
    QAction* ActFileNew;
    QAction* ActFileOpen;
    QAction* ActFileSave;
    QAction* ActFileSaveAs;
    QAction* ActFileQuit;
    QAction* ActAddDirectory;
    QAction* ActDeleteItem;
    QAction* ActGenerate;
    QAction* ActUndoGenerate;
    QAction* ActApplyPhotoValue;
    QAction* ActCancelPhotoValue;
    QAction* ActAbout;
    QAction* ActSortDirectory;
    QAction* ActClassify;
    QAction* ActClockCorrections;
    QAction* ActRotate;
    QAction* ActRotateAuto;
    QAction* ActRotateTop;
    QAction* ActRotateLeft;
    QAction* ActRotateRight;
    QAction* ActRotateBottom;

    // The rotation commands (checkable), in the order of RotationCommandCodes.
    std::array<QAction*, RotationCommandCodes.size()> Rotations() const
    {
        return {ActRotateAuto, ActRotateTop, ActRotateLeft, ActRotateRight, ActRotateBottom};
    }

    // Creates every action as a child of Owner.
    explicit TMainActions(QObject* owner);
};

// Sets the tooltip and the status text from a "tooltip|status" hint.
void SetHint(QAction* action, const QString& hint);
