/*
 * Edits tree cells in place with a one-line box and moves between cells by keyboard. createEditor
 * records the box and its index; eventFilter uses them to find the target cell, ends the edit
 * through EndEdit and then selects or edits that target. Ending goes by the delegate's commitData
 * and closeEditor signals, which the view answers by storing the text through setModelData and
 * dropping the box. TEditorVar supplies the editable columns and the text access.
 */
#include "plugins/rename/wizard/TreeViewEditors.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

TPropertyEditLink::TPropertyEditLink(QObject* parent) : QStyledItemDelegate(parent)
{
    // The view deletes a closed box later: it is no running edit from now on.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this] { m_editor = nullptr; });
}

QWidget* TPropertyEditLink::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!IsEditable(index))
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("EdtCell"));
    editor->setMaxLength(MaxLength);
    editor->setFrame(false);
    m_editor = editor;
    m_index = index;
    return editor;
}

void TPropertyEditLink::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(GetEditValue(index));
}

void TPropertyEditLink::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QLineEdit*>(editor)->text();
    // Unchanged text is not written, so the model reports no change for it.
    if (text != GetEditValue(index))
        SetEditValue(model, index, text);
}

void TPropertyEditLink::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The whole width of the column, whatever part of it the cell's text takes.
    QRect rect = option.rect;
    // The box's parent is the view's viewport, so the view is one level further up. Under another
    // kind of view the cell's own rectangle stays.
    if (const auto* view = qobject_cast<const QTreeView*>(editor->parentWidget()->parentWidget())) {
        rect.setLeft(view->columnViewportPosition(index.column()));
        rect.setWidth(view->columnWidth(index.column()));
    }
    editor->setGeometry(rect);
}

void TPropertyEditLink::EndEdit()
{
    if (!m_editor)
        return;
    // Kept in a local because closeEditor clears m_editor. The text must be committed first, while
    // the box still belongs to the edit.
    QLineEdit* editor = m_editor;
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, NoHint);
}

bool TPropertyEditLink::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_editor) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is not tested, so Enter on the number pad counts as plain.
        const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        const bool down = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down;
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            // View and target are taken before EndEdit, which clears m_editor. With no further
            // editable cell in that direction, the edit just ends.
            auto* view = qobject_cast<QTreeView*>(m_editor->parentWidget()->parentWidget());
            const QModelIndex to =
                NextEditable(m_index, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            EndEdit();
            if (view && to.isValid()) {
                view->setCurrentIndex(to);
                view->edit(to);
            }
            return true;
        }
        if (plain && (down || key->key() == Qt::Key_Up)) {
            auto* view = qobject_cast<QTreeView*>(m_editor->parentWidget()->parentWidget());
            const QModelIndex from = m_index;
            EndEdit();
            if (view && from.isValid()) {
                const QModelIndex to = down ? view->indexBelow(from) : view->indexAbove(from);
                if (to.isValid()) {
                    view->setCurrentIndex(to);
                    view->setFocus();
                }
            }
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

QModelIndex TPropertyEditLink::NextEditable(const QModelIndex& from, bool forward) const
{
    if (!from.isValid())
        return {};
    const QAbstractItemModel* model = from.model();
    const int columns = model->columnCount(from.parent());
    const int rows = model->rowCount(from.parent());
    // Cells are numbered row by row. In the variables table, with three columns, Tab from row 0,
    // column 2 starts at cell 3 (row 1, column 0, not editable) and stops at cell 4 (row 1, column
    // 1).
    for (int cell = from.row() * columns + from.column() + (forward ? 1 : -1); cell >= 0 && cell < rows * columns;
         cell += forward ? 1 : -1) {
        const QModelIndex index = model->index(cell / columns, cell % columns, from.parent());
        if (IsEditable(index))
            return index;
    }
    return {};
}

bool TEditorVar::IsEditable(const QModelIndex& index) const { return index.column() == 1 || index.column() == 2; }

QString TEditorVar::GetEditValue(const QModelIndex& index) const { return index.data(Qt::DisplayRole).toString(); }

void TEditorVar::SetEditValue(QAbstractItemModel* model, const QModelIndex& index, const QString& text) const
{
    if (IsEditable(index))
        model->setData(index, text, Qt::DisplayRole);
}
