#pragma once
// The mask an item takes, as its values choose it: a pair of attributes, a type code and a mask
// name (TypeFormula/Formula for files, TypeFormulaDir/FormulaDir for a folder's own name). The
// code is read once into an enumeration; the formula of a named mask comes from the caller. A
// formula typed on the command line has no mask file: "T" holds its text in the name attribute.

#include <QString>
#include <functional>
#include <optional>

class TXmlElement;

// The formula of a mask by its name; empty for no such mask.
using TMaskFormula = std::function<QString(const QString& maskName)>;

enum class TMaskChoice : quint8 {
    Inherited,  // "D", or no code at all: the mask in force around the item
    Own,        // "F": the mask the name attribute names
    None,       // "N": no mask, the item keeps its name
    Text,       // "T": the name attribute is the formula itself
    Unknown     // any other code: no mask for the item itself, yet a folder passes on what it had
};

TMaskChoice ParseMaskChoice(const QString& code);

// The two attribute names of a choice.
struct TMaskAttributes {
    QString Type, Name;
};
extern const TMaskAttributes FileMask;    // TypeFormula / Formula
extern const TMaskAttributes FolderMask;  // TypeFormulaDir / FormulaDir

// The formula a choice of the given code and name attribute gives; nothing for one that
// inherits (or an unknown code), empty for none.
std::optional<QString> ChosenFormula(TMaskChoice choice, const QString& name, const TMaskFormula& maskFormula);

// The formula an element's choice gives: Inherited when it inherits, its own mask's formula,
// or empty for none.
QString ResolveFormula(const TXmlElement& element, const QString& inherited, const TMaskAttributes& attributes,
                       const TMaskFormula& maskFormula);
