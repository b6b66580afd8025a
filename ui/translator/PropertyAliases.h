#pragma once
// The names that language files and value-form mappings give to control properties
// (Caption, Text, Checked, ItemIndex, Value, Items, Hint, ShortCut ...) and the Qt properties
// they stand for. One table serves the translator and the value forms, so a name means the
// same thing in a language file and in a mapping line.
//
// A name with no row of its own falls back to the Qt property of that name, compared
// without regard to case ("Checked" -> checked, "Enabled" -> enabled).

#include <QMetaEnum>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

enum class TPropertyKind {
    Integer,      // int and its relatives
    Int64,
    Char,
    Boolean,
    Enumeration,  // a Qt enum: Enumerator() names its values
    Set,          // a Qt flags type: Enumerator() names its members
    Single,       // float
    Double,
    String,
    StringList,   // an object property in the old sense: only language files fill it
    KeySequence,  // a shortcut, read and written as its text ("Ctrl+S")
    Unsupported
};

// How one alias reaches its property when no plain Qt property does.
struct TPropertyAccessor {
    TPropertyKind kind;
    QVariant (*read)(QObject* object);
    bool (*write)(QObject* object, const QVariant& value);
};

// One property of one object, found by its alias name.
class TPropertyRef {
public:
    TPropertyRef(QObject* object, QString name, QMetaProperty property);
    TPropertyRef(QObject* object, QString name, const TPropertyAccessor& accessor);

    // The name as the alias table spells it; this is the name mappings must use.
    const QString& Name() const { return m_name; }
    TPropertyKind Kind() const { return m_kind; }
    QMetaEnum Enumerator() const { return m_property.enumerator(); }
    QObject* Object() const { return m_object; }

    QVariant Read() const;
    bool Write(const QVariant& value) const;

private:
    QPointer<QObject> m_object;
    QString m_name;
    TPropertyKind m_kind = TPropertyKind::Unsupported;
    QMetaProperty m_property;
    TPropertyAccessor m_accessor{TPropertyKind::Unsupported, nullptr, nullptr};  // read set: custom access
};

namespace PropertyAliases {

// The property Name (compared without regard to case) of Object, or nothing when the object
// has no such property.
std::optional<TPropertyRef> Find(QObject* object, const QString& name);

} // namespace PropertyAliases
