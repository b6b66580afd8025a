#pragma once
// The code list's colours: a group's name in blue, an item's name in red, its code in green
// and its example in the text colour. The hues are taken towards the palette's text colour
// just as far as they need to read on its base, so the list reads on light and dark palettes.

#include <QColor>
#include <QStyledItemDelegate>

class QPalette;

enum class TCodeInk { GroupName, ItemName, Example, Code };

QColor CodeInk(TCodeInk ink, const QPalette& palette);

// Paints the code list (group rows at the top level, items below them, columns Nom, Exemple,
// Code) in those colours, from the view's palette at the time it paints.
class TCodeListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
