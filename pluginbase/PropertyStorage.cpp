/*
 * Load and Save turn the mapping lines into pairs of a control and a property, then go from each
 * pair back to the lines that name it. The control is found without regard to case, but the way
 * back compares exactly, so a line works only when it spells the objectName and the property's
 * reported name as they are.
 */
#include "pluginbase/PropertyStorage.h"
#include "platform/values/ValuesList.h"
#include "ui/translator/PropertyText.h"

#include <QObject>

namespace PropertyStorage {

namespace {

struct TBinding {
    QObject* component;
    QString property;
};

// Searches the descendants at every depth but not the form itself; the first match wins.
QObject* FindComponent(QObject* form, const QString& name)
{
    for (QObject* o : form->findChildren<QObject*>())
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

// One binding per usable mapping line, in mapping order.
QList<TBinding> Bindings(QObject* form, const QStringList& mapping)
{
    QList<TBinding> bindings;
    for (const QString& line : mapping) {
        const QString target = ValuesList::ValueOf(line);
        // Split at the first dot: "CmbFormula.Text" has it at 10, giving "CmbFormula" and "Text".
        const qsizetype dot = target.indexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        const QString component = target.left(dot).trimmed();
        const QString property = target.mid(dot + 1).trimmed();
        if (component.isEmpty() || property.isEmpty())
            continue;
        if (QObject* o = FindComponent(form, component))
            bindings.append({o, property});
    }
    return bindings;
}

// The mapping target that a stored key stands for: every "_" read as ".".
QString TargetOfKey(const QObject* component, const QString& property)
{
    // "CmbFormula" and "Text" give "CmbFormula_Text", then "CmbFormula.Text".
    QString key = component->objectName() + QLatin1Char('_') + property;
    return key.replace(QLatin1Char('_'), QLatin1Char('.'));
}

// Values lose their blanks and control characters at both ends, so the differing marker
// (code 1) loads as an empty text and can never travel back from a control into the nodes.
QString TrimmedValue(const QString& text)
{
    // A text of code 1 alone moves first up to last and comes out empty; QString::trimmed would
    // keep it, since code 1 is no white space.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) <= QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) <= QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool IsTextKind(TPropertyKind kind) { return kind == TPropertyKind::String || kind == TPropertyKind::Char; }

} // namespace

void Load(QObject* form, const QStringList& mapping, const QStringList& values, const RegionalSettings& regional)
{
    for (const TBinding& b : Bindings(form, mapping)) {
        const auto property = PropertyAliases::Find(b.component, b.property);
        if (!property)
            continue;
        const TPropertyKind kind = property->Kind();
        // Text and list properties may well be empty before loading, so they go on; any other kind
        // that reads as empty is left untouched.
        if (PropertyText::ToText(*property).isEmpty() && !IsTextKind(kind) && kind != TPropertyKind::StringList)
            continue;
        const QString target = TargetOfKey(b.component, property->Name());
        QString text;
        bool mapped = false;
        // There is no break, so the last line naming this target gives the value. The mapped flag
        // tells an absent line from an empty value, which must still be set to clear the control.
        for (const QString& line : mapping) {
            if (ValuesList::ValueOf(line) == target) {
                text = ValuesList::Value(values, ValuesList::NameOf(line));
                mapped = true;
            }
        }
        if (mapped)
            PropertyText::FromText(*property, TrimmedValue(text), regional);
    }
}

void Save(QObject* form, const QStringList& mapping, QStringList& values)
{
    for (const TBinding& b : Bindings(form, mapping)) {
        const auto property = PropertyAliases::Find(b.component, b.property);
        if (!property)
            continue;
        const QString text = TrimmedValue(PropertyText::ToText(*property));
        // An empty list is left out here too, although Load accepts one: its absent name reads
        // back as the empty text.
        if (text.isEmpty() && !IsTextKind(property->Kind()))
            continue;
        const QString target = TargetOfKey(b.component, property->Name());
        for (const QString& line : mapping)
            if (ValuesList::ValueOf(line) == target)
                values.append(ValuesList::NameOf(line) + QLatin1Char('=') + text);
    }
}

} // namespace PropertyStorage
