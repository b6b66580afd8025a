#pragma once
// The mask an item takes, as its values choose it: a pair of attributes, a type code and a mask
// name (TypeFormula/Formula for files, TypeFormulaDir/FormulaDir for a folder's own name). The
// code is read once into an enumeration; the formula of a named mask comes from the caller.
// One rule serves the run, the plan, the tree's captions and the photo panel, so all of them
// give an item the same mask and the same values of its variables.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class TXmlElement;

// The formula of a mask by its name; empty for no such mask.
using TMaskFormula = std::function<QString(const QString& maskName)>;
// One item's value by its name (an attribute of its element, a line of its values); empty
// when it has none.
using TItemValues = std::function<QString(const QString& name)>;

enum class TMaskChoice : quint8 {
    Inherited,  // "D", or no code at all: the mask in force around the item
    Own,        // "F": the mask the name attribute names
    None,       // "N": no mask, the item keeps its name
    Unknown     // any other code: no mask for the item itself, yet a folder passes on what it had
};

TMaskChoice ParseMaskChoice(const QString& code);

// The attributes of a choice: its type code, its mask's name and the prefix of its variables'
// values (VAR1.. for files; VARDIR1.. for a folder's own name, which the mask reads as VAR1..).
struct TMaskAttributes {
    QString Type, Name, Variables;
};
extern const TMaskAttributes FileMask;    // TypeFormula / Formula / VAR
extern const TMaskAttributes FolderMask;  // TypeFormulaDir / FormulaDir / VARDIR

// A mask in force: its formula and the values of the variables VAR1 to VAR9 it reads.
struct TMaskInForce {
    static constexpr int VariableCount = 9;
    QString Name;  // the mask's name, as the item that chose it names it
    QString Formula;
    std::array<QString, VariableCount> Values;

    // "VAR1=..." to "VAR9=...", as a formula reads them.
    QStringList VariableLines() const;
};

// What an item under Choice makes of the mask in force Around it. Its own mask comes with the
// item's own values; inheriting, it keeps Around's formula and values, save the variables the
// item sets itself (a non-empty value), so a photo that takes its folder's mask takes that
// folder's values too unless it has its own; no mask (and an unknown code) gives nothing.
TMaskInForce ApplyChoice(TMaskChoice choice, const TMaskInForce& around, const TItemValues& item,
                         const TMaskAttributes& attributes, const TMaskFormula& maskFormula);
// The mask an item itself takes, its code read from its values.
TMaskInForce MaskOf(const TMaskInForce& around, const TItemValues& item, const TMaskAttributes& attributes,
                    const TMaskFormula& maskFormula);
TMaskInForce MaskOf(const TMaskInForce& around, const TXmlElement& item, const TMaskAttributes& attributes,
                    const TMaskFormula& maskFormula);
// What a folder passes on to the items it holds: as MaskOf, save that a folder with an unknown
// code passes on what is in force around it.
TMaskInForce PassedOn(const TMaskInForce& around, const TItemValues& folder, const TMaskAttributes& attributes,
                      const TMaskFormula& maskFormula);
TMaskInForce PassedOn(const TMaskInForce& around, const TXmlElement& folder, const TMaskAttributes& attributes,
                      const TMaskFormula& maskFormula);
// What the enclosing folders pass on, outermost first (the project root, then each level).
TMaskInForce WithinFolders(const std::vector<TItemValues>& outermostFirst, const TMaskAttributes& attributes,
                           const TMaskFormula& maskFormula);

// The values of an element, as the rule reads them.
TItemValues ValuesOf(const TXmlElement& element);
