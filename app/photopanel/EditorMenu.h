#pragma once
// The tree's in-place caption editor: the plug-in decides whether a node may be edited,
// which text the edit box starts with and what an accepted text changes (its path, its
// values). Editing starts the platform's way: F2 or a second, slow click.

#include "app/photopanel/PhotoPanel.h"
#include "ui/palette/PaletteTints.h"

// Painting keeps the nodes' own colours readable on the tree's base (TReadableItemDelegate).
class TEditorMenu : public TReadableItemDelegate {
    Q_OBJECT
public:
    TEditorMenu(TPhotoPanel& panel, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // A node took an edited text (the selection's values must be handed over again).
    void Edited(TPhotoNode* node) const;

private:
    TPhotoPanel& m_panel;
};
