/*
 * Edits a tree node's caption in a line edit and leaves the decisions to the panel. Qt calls
 * createEditor, then setEditorData to fill the box, then setModelData when the text is accepted.
 * Each call into the panel runs under RunGuarded, with a result variable preset to what a failure
 * should mean.
 */
#include "app/photopanel/EditorMenu.h"

#include "app/pluginhost/CommandGuard.h"

#include <QLineEdit>

namespace {

// The longest text the edit box takes.
constexpr int MaxEditLength = 1023;

TPhotoNode* NodeAt(const QModelIndex& index)
{
    return index.isValid() ? static_cast<TPhotoNode*>(index.internalPointer()) : nullptr;
}

} // namespace

TEditorMenu::TEditorMenu(TPhotoPanel& panel, QObject* parent) : TReadableItemDelegate(parent), m_panel(panel)
{
    setObjectName(QStringLiteral("EditorMenu"));
}

QWidget* TEditorMenu::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    bool allowed = false;
    RunGuarded([&] { allowed = m_panel.CanEdit(NodeAt(index)); });
    // A refusal and a failed question both end here; on a null editor Qt opens none.
    if (!allowed)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("EdtCaption"));
    editor->setMaxLength(MaxEditLength);
    editor->setFrame(false);
    return editor;
}

void TEditorMenu::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QString text;
    RunGuarded([&] { text = m_panel.EditText(NodeAt(index)); });
    static_cast<QLineEdit*>(editor)->setText(text);
}

void TEditorMenu::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    TPhotoNode* node = NodeAt(index);
    const QString text = static_cast<QLineEdit*>(editor)->text();
    bool changed = false;
    RunGuarded([&] { changed = m_panel.StoreEditText(node, text); });
    // Still false when the text is unchanged or storing failed, so no needless Edited goes out.
    if (changed)
        emit Edited(node);
}
