#pragma once
// Property values as text, by property kind. Two readers share the helpers:
//   - the value forms' storage: numbers in decimal, Booleans and enumerations by name, sets
//     in brackets, floating-point values always with "." whatever the regional settings;
//   - the language files: numbers, enumerations by number or name, shortcuts by their text,
//     texts with the two characters \n standing for a line break (CR LF).

#include "platform/regional/RegionalSettings.h"
#include "ui/translator/PropertyAliases.h"

#include <optional>

namespace PropertyText {

// The stored text of the property; empty for kinds that are never stored (string lists,
// unsupported kinds) and for an enumeration value without a name.
QString ToText(const TPropertyRef& property);

// Sets the property from a stored text. A text that does not fit the kind (a Boolean that is
// neither True nor False, an unknown enumeration name, a float that does not parse) leaves
// the property unchanged and answers false; a bad integer reads as 0.
bool FromText(const TPropertyRef& property, const QString& text, const RegionalSettings& regional);

// Sets the property from a language file's attribute. Kinds that language files do not set
// (floating point, characters, string lists) are refused.
bool FromLanguageText(const TPropertyRef& property, const QString& text);

// The value of an enumeration named Text (without regard to case), or given as a number
// when AllowNumber.
std::optional<int> EnumValue(const QMetaEnum& enumerator, const QString& text, bool allowNumber);
// A set written as member names separated by blanks, commas or brackets; unknown names are
// left out.
int SetValue(const QMetaEnum& enumerator, const QString& text);
QString SetText(const QMetaEnum& enumerator, int value);

} // namespace PropertyText
