/*
 * Runs one in-place line edit per delegate and moves it along the rows by keyboard. createEditor
 * records the box and its cell in m_editor and m_index, which EndEdit and eventFilter use later;
 * closeEditor clears the box again. Texts pass through GetEditValue and SetEditValue, so a
 * descendant decides what is read and stored.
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
    // An unchanged text is not written, so merely opening and closing a box causes no model
    // change.
    if (text != GetEditValue(index))
        SetEditValue(model, index, text);
}

void TPropertyEditLink::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The whole width of the column, whatever part of it the cell's text takes.
    QRect rect = option.rect;
    // The box's parent is the view's viewport, and the viewport's parent is the view. setLeft
    // keeps the right edge and so alters the width, which is why setWidth comes after it.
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
    // A local copy is needed because closeEditor clears m_editor. The commit goes first, while the
    // box still holds its text.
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
            // The key is consumed even on the first or last row, where the edit ends without a
            // move.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

QString TEditorVar::GetEditValue(const QModelIndex& index) const { return index.data(Qt::DisplayRole).toString(); }

void TEditorVar::SetEditValue(QAbstractItemModel* model, const QModelIndex& index, const QString& text) const
{
    if (index.column() == 1 || index.column() == 2)
        model->setData(index, text, Qt::DisplayRole);
}
