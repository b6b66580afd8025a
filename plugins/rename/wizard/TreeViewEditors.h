#pragma once
// In-place cell editors for item views: a one-line box over the cell that Return and Down
// end by moving to the next row, Up by moving to the previous one, Tab (Shift+Tab) by editing
// the next (previous) editable cell along the row, then on the next (previous) row, Escape by
// dropping the text; losing the focus ends the edit and keeps the text. A descendant says
// which cells are edited and where a cell's text comes from and goes to.

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <QLineEdit>

class TPropertyEditLink : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int MaxLength = 1023;
    explicit TPropertyEditLink(QObject* parent = nullptr);

    // Ends a running edit, keeping its text (nothing happens when none runs).
    void EndEdit();
    // The box of the running edit; nullptr when none runs.
    QLineEdit* Editor() const { return m_editor; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the cell is edited; the others open no box.
    virtual bool IsEditable(const QModelIndex& index) const = 0;

protected:
    virtual QString GetEditValue(const QModelIndex& index) const = 0;
    virtual void SetEditValue(QAbstractItemModel* model, const QModelIndex& index, const QString& text) const = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The editable cell after (Forward) or before From in reading order; invalid when none.
    QModelIndex NextEditable(const QModelIndex& from, bool forward) const;

    mutable QPointer<QLineEdit> m_editor;
    mutable QPersistentModelIndex m_index;
};

// The variables table: column 1 is a variable's caption, column 2 its default value.
class TEditorVar : public TPropertyEditLink {
    Q_OBJECT
public:
    using TPropertyEditLink::TPropertyEditLink;
    bool IsEditable(const QModelIndex& index) const override;

protected:
    QString GetEditValue(const QModelIndex& index) const override;
    void SetEditValue(QAbstractItemModel* model, const QModelIndex& index, const QString& text) const override;
};
