/*
 * Resolves a property name on a QObject to a TPropertyRef, which reads and writes either a Qt
 * property or a pair of accessor functions. Find walks the Aliases table from the top and turns to
 * the object's own meta-properties when no row yields a reference. The accessors use static_cast
 * without a test of their own, so they rely on the class name in their row having matched the
 * object first. A reference holds its object weakly: once the object is destroyed, Read gives an
 * empty QVariant and Write answers false. The kind is fixed when the reference is built and tells
 * callers how to convert the value.
 */
#include "ui/translator/PropertyAliases.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// --- Accessors for aliases that no single Qt property covers --------------------------------

// A combo box's Text selects the item of that text, or none when no item has it.
QVariant ComboText(QObject* o) { return static_cast<QComboBox*>(o)->currentText(); }
bool SetComboText(QObject* o, const QVariant& v)
{
    auto* combo = static_cast<QComboBox*>(o);
    // An editable combo takes any text into its edit field. In a fixed one findText gives -1 for
    // an unknown text, which clears the selection, and the answer is still true.
    if (combo->isEditable())
        combo->setEditText(v.toString());
    else
        combo->setCurrentIndex(combo->findText(v.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    return true;
}

// Item lists are renamed in place, which keeps the selection and the items' data; lines beyond
// the new list are dropped and new lines added, as a replaced string list would do.
template <typename SetText, typename Add, typename RemoveLast>
void ReplaceItems(int count, const QStringList& items, SetText setText, Add add, RemoveLast removeLast)
{
    // Count is the number of items before the call and is not updated while items are added. With
    // 2 items and 4 new texts, indexes 0 and 1 are renamed, 2 and 3 are added, and the loop below
    // does not run.
    for (int i = 0; i < items.size(); ++i) {
        if (i < count)
            setText(i, items.at(i));
        else
            add(items.at(i));
    }
    // The loop variable only counts how many items are too many: with 3 items and 1 new text it
    // runs for 3 and 2, so removeLast is called twice and must find the current last item itself.
    for (int i = count; i > items.size(); --i)
        removeLast();
}

template <typename Text>
QStringList ItemTexts(int count, Text text)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << text(i);
    return items;
}

QVariant ComboItems(QObject* o)
{
    auto* combo = static_cast<QComboBox*>(o);
    return ItemTexts(combo->count(), [combo](int i) { return combo->itemText(i); });
}
bool SetComboItems(QObject* o, const QVariant& v)
{
    auto* combo = static_cast<QComboBox*>(o);
    // The count passed in is taken before any change, while the removing lambda asks for it again
    // on each call because the list shrinks under it.
    ReplaceItems(
        combo->count(), v.toStringList(), [combo](int i, const QString& t) { combo->setItemText(i, t); },
        [combo](const QString& t) { combo->addItem(t); }, [combo] { combo->removeItem(combo->count() - 1); });
    return true;
}

QVariant ListItems(QObject* o)
{
    auto* list = static_cast<QListWidget*>(o);
    return ItemTexts(list->count(), [list](int i) { return list->item(i)->text(); });
}
bool SetListItems(QObject* o, const QVariant& v)
{
    auto* list = static_cast<QListWidget*>(o);
    // takeItem detaches the item and leaves its ownership to the caller, so the delete is what
    // frees it.
    ReplaceItems(
        list->count(), v.toStringList(), [list](int i, const QString& t) { list->item(i)->setText(t); },
        [list](const QString& t) { list->addItem(t); }, [list] { delete list->takeItem(list->count() - 1); });
    return true;
}

// A group box holding radio buttons is a radio group: ItemIndex is the position of the checked
// button among them (-1 for none), Items their captions.
QList<QRadioButton*> RadioButtons(QObject* o)
{
    // Buttons inside a nested group box belong to that box and are not counted here. Positions
    // follow the order of the child list, not the layout on screen, so a change in the order of
    // creation shifts every ItemIndex.
    return o->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}
QVariant RadioIndex(QObject* o)
{
    const QList<QRadioButton*> buttons = RadioButtons(o);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    return -1;
}
bool SetRadioIndex(QObject* o, const QVariant& v)
{
    const QList<QRadioButton*> buttons = RadioButtons(o);
    const int index = v.toInt();
    // An index past the end is refused before any button is touched. A negative one passes and
    // matches no button below.
    if (index >= buttons.size())
        return false;
    for (int i = 0; i < buttons.size(); ++i) {
        // An exclusive button cannot be unchecked directly; -1 clears them all.
        const bool exclusive = buttons.at(i)->autoExclusive();
        // Exclusion is lifted one button at a time and put back as it was. Going from button 2 to
        // button 0, both are checked for a moment, until the loop reaches 2 and unchecks it.
        buttons.at(i)->setAutoExclusive(false);
        buttons.at(i)->setChecked(i == index);
        buttons.at(i)->setAutoExclusive(exclusive);
    }
    return true;
}
QVariant RadioItems(QObject* o)
{
    const QList<QRadioButton*> buttons = RadioButtons(o);
    return ItemTexts(int(buttons.size()), [&buttons](int i) { return buttons.at(i)->text(); });
}
bool SetRadioItems(QObject* o, const QVariant& v)
{
    const QList<QRadioButton*> buttons = RadioButtons(o);
    const QStringList items = v.toStringList();
    // Only captions change, no button is created or removed. The shorter side ends the loop:
    // surplus texts are ignored and surplus buttons keep their captions.
    for (int i = 0; i < buttons.size() && i < items.size(); ++i)
        buttons.at(i)->setText(items.at(i));
    return true;
}

// Access by property name lets one pair of functions serve both QPlainTextEdit and QTextEdit. An
// empty memo reads as a list with one empty line, not as an empty list.
QVariant MemoLines(QObject* o) { return o->property("plainText").toString().split(QLatin1Char('\n')); }
bool SetMemoLines(QObject* o, const QVariant& v)
{
    return o->setProperty("plainText", v.toStringList().join(QLatin1Char('\n')));
}

// A page of a tab widget takes its Caption from the tab bar.
QTabWidget* TabWidgetOf(QObject* page)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the grandparent
    // of a page. For an object with other parents the answer is null.
    auto* stack = qobject_cast<QStackedWidget*>(page->parent());
    return stack ? qobject_cast<QTabWidget*>(stack->parent()) : nullptr;
}
QVariant TabCaption(QObject* o)
{
    // Needs an object for which TabWidgetOf finds a tab widget; the IsTabPage test in the table
    // row settles that before Find hands out this accessor.
    QTabWidget* tabs = TabWidgetOf(o);
    return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(o)));
}
bool SetTabCaption(QObject* o, const QVariant& v)
{
    QTabWidget* tabs = TabWidgetOf(o);
    tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(o)), v.toString());
    return true;
}

// A hint is "short|long": the short part is the tooltip, the long one the status-bar text
// (the whole hint for both when it has no "|").
QVariant HintText(QObject* o)
{
    const QString tip = o->property("toolTip").toString();
    const QString status = o->property("statusTip").toString();
    // The bar appears only when the two texts differ, so a hint written without one reads back
    // without one.
    return status.isEmpty() || status == tip ? tip : tip + QLatin1Char('|') + status;
}
bool SetHintText(QObject* o, const QVariant& v)
{
    const QString hint = v.toString();
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // The first bar splits: in "Open|Open a file" it is at 4, giving "Open" and "Open a file".
    // Later bars stay in the status text. When the tooltip cannot be set, the status tip is not
    // tried.
    return o->setProperty("toolTip", bar < 0 ? hint : hint.left(bar)) &&
           o->setProperty("statusTip", bar < 0 ? hint : hint.mid(bar + 1));
}

// These constants state the kind themselves because KindOf can only judge a Qt property. Callers
// convert by it, so it must fit what the read and write functions exchange.
const TPropertyAccessor ComboTextAccess{TPropertyKind::String, ComboText, SetComboText};
const TPropertyAccessor ComboItemsAccess{TPropertyKind::StringList, ComboItems, SetComboItems};
const TPropertyAccessor ListItemsAccess{TPropertyKind::StringList, ListItems, SetListItems};
const TPropertyAccessor RadioIndexAccess{TPropertyKind::Integer, RadioIndex, SetRadioIndex};
const TPropertyAccessor RadioItemsAccess{TPropertyKind::StringList, RadioItems, SetRadioItems};
const TPropertyAccessor MemoLinesAccess{TPropertyKind::StringList, MemoLines, SetMemoLines};
const TPropertyAccessor TabCaptionAccess{TPropertyKind::String, TabCaption, SetTabCaption};
const TPropertyAccessor HintAccess{TPropertyKind::String, HintText, SetHintText};

// --- The alias table ----------------------------------------------------------------------
// Rows are tried in order; the first whose class the object inherits wins. A row names either
// a Qt property or an accessor.
struct TAlias {
    const char* name;
    const char* className;
    const char* qtProperty;
    const TPropertyAccessor* accessor;
    // A further test after the class has matched; when it is null, the class alone decides.
    bool (*applies)(QObject*) = nullptr;
};

bool IsTabPage(QObject* o) { return TabWidgetOf(o) != nullptr; }

// Rows for derived classes must stand before those for their bases. A QLabel is also a QWidget, so
// its Caption would become windowTitle if the QWidget rows came first; likewise the tab page row
// must precede the plain windowTitle row. The spelling used here is the one TPropertyRef::Name
// returns.
const TAlias Aliases[] = {
    {"Caption", "QGroupBox", "title", nullptr},
    {"Caption", "QAbstractButton", "text", nullptr},
    {"Caption", "QLabel", "text", nullptr},
    {"Caption", "QAction", "text", nullptr},
    {"Caption", "QMenu", "title", nullptr},
    {"Caption", "QWidget", nullptr, &TabCaptionAccess, IsTabPage},
    {"Caption", "QWidget", "windowTitle", nullptr},
    {"Text", "QComboBox", nullptr, &ComboTextAccess},
    {"Text", "QPlainTextEdit", "plainText", nullptr},
    {"Text", "QTextEdit", "plainText", nullptr},
    {"Lines", "QPlainTextEdit", nullptr, &MemoLinesAccess},
    {"Lines", "QTextEdit", nullptr, &MemoLinesAccess},
    {"ItemIndex", "QComboBox", "currentIndex", nullptr},
    {"ItemIndex", "QListWidget", "currentRow", nullptr},
    {"ItemIndex", "QGroupBox", nullptr, &RadioIndexAccess},
    {"Items", "QComboBox", nullptr, &ComboItemsAccess},
    {"Items", "QListWidget", nullptr, &ListItemsAccess},
    {"Items", "QGroupBox", nullptr, &RadioItemsAccess},
    {"Position", "QAbstractSlider", "value", nullptr},
    {"Position", "QProgressBar", "value", nullptr},
    {"Hint", "QWidget", nullptr, &HintAccess},
    {"Hint", "QAction", nullptr, &HintAccess},
    {"Hint", "QObject", "toolTip", nullptr},
    {"ShortCut", "QObject", "shortcut", nullptr},
};

TPropertyKind KindOf(const QMetaProperty& p)
{
    // Qt answers true to isEnumType for flags as well, so flags must be tested first or sets would
    // be treated as plain enumerations.
    if (p.isFlagType())
        return TPropertyKind::Set;
    if (p.isEnumType())
        return TPropertyKind::Enumeration;
    switch (p.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::SChar: case QMetaType::UChar:
        return TPropertyKind::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return TPropertyKind::Int64;
    case QMetaType::QChar: case QMetaType::Char:
        return TPropertyKind::Char;
    case QMetaType::Bool:
        return TPropertyKind::Boolean;
    case QMetaType::Float:
        return TPropertyKind::Single;
    case QMetaType::Double:
        return TPropertyKind::Double;
    case QMetaType::QString:
        return TPropertyKind::String;
    case QMetaType::QStringList:
        return TPropertyKind::StringList;
    case QMetaType::QKeySequence:
        return TPropertyKind::KeySequence;
    default:
        return TPropertyKind::Unsupported;
    }
}

std::optional<TPropertyRef> QtProperty(QObject* object, const QString& aliasName, const char* qtName)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(qtName);
    // An empty answer lets Find go on to later rows. The ShortCut row, for example, matches every
    // QObject, but yields a reference only for one that has a shortcut property.
    if (index < 0)
        return std::nullopt;
    return TPropertyRef(object, aliasName, meta->property(index));
}

} // namespace

// The accessor keeps its null functions here, and that is what sends Read and Write to the Qt
// property.
TPropertyRef::TPropertyRef(QObject* object, QString name, QMetaProperty property)
    : m_object(object), m_name(std::move(name)), m_kind(KindOf(property)), m_property(property)
{
}

// The accessor is copied, while the Qt property stays invalid, so Enumerator has nothing to offer
// for such a reference.
TPropertyRef::TPropertyRef(QObject* object, QString name, const TPropertyAccessor& accessor)
    : m_object(object), m_name(std::move(name)), m_kind(accessor.kind), m_accessor(accessor)
{
}

QVariant TPropertyRef::Read() const
{
    if (!m_object)
        return {};
    return m_accessor.read ? m_accessor.read(m_object) : m_property.read(m_object);
}

bool TPropertyRef::Write(const QVariant& value) const
{
    if (!m_object)
        return false;
    if (m_accessor.write)
        return m_accessor.write(m_object, value);
    return m_property.isWritable() && m_property.write(m_object, value);
}

namespace PropertyAliases {

std::optional<TPropertyRef> Find(QObject* object, const QString& name)
{
    if (!object || name.isEmpty())
        return std::nullopt;
    for (const TAlias& alias : Aliases) {
        if (name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) != 0 || !object->inherits(alias.className))
            continue;
        if (alias.applies && !alias.applies(object))
            continue;
        const QString aliasName = QString::fromLatin1(alias.name);
        if (alias.accessor)
            return TPropertyRef(object, aliasName, *alias.accessor);
        if (auto found = QtProperty(object, aliasName, alias.qtProperty))
            return found;
    }
    // No row: the Qt property of that name; its alias name is the Qt name with a capital.
    const QMetaObject* meta = object->metaObject();
    // The count includes inherited properties. Asking a QLineEdit for "MAXLENGTH" finds maxLength
    // and names it MaxLength. The objectName is left out because the translator finds objects by
    // it.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QString qtName = QString::fromLatin1(p.name());
        if (qtName.compare(name, Qt::CaseInsensitive) == 0 && qtName != QLatin1String("objectName")) {
            QString aliasName = qtName;
            aliasName[0] = aliasName[0].toUpper();
            return TPropertyRef(object, aliasName, p);
        }
    }
    return std::nullopt;
}

} // namespace PropertyAliases
