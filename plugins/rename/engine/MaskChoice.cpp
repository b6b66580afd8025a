/*
 * Works out which mask names an item from the type code, mask name and variable values the item
 * carries. ParseMaskChoice reads the code and ApplyChoice combines that choice with the mask
 * around the item. MaskOf and PassedOn wrap the two and differ only on an unknown code.
 * WithinFolders feeds each folder's result into the next one, giving the mask in force for what
 * the innermost folder holds.
 */
#include "plugins/rename/engine/MaskChoice.h"
#include "platform/xml/XmlElement.h"

const TMaskAttributes FileMask{QStringLiteral("TypeFormula"), QStringLiteral("Formula"), QStringLiteral("VAR")};
const TMaskAttributes FolderMask{QStringLiteral("TypeFormulaDir"), QStringLiteral("FormulaDir"), QStringLiteral("VARDIR")};

TMaskChoice ParseMaskChoice(const QString& code)
{
    // Spaces around the code and its letter case don't count: " f " is Own, and a blank code is
    // Inherited.
    const QString c = code.trimmed();
    if (c.isEmpty() || c.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        return TMaskChoice::Inherited;
    if (c.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return TMaskChoice::Own;
    if (c.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return TMaskChoice::None;
    return TMaskChoice::Unknown;
}

QStringList TMaskInForce::VariableLines() const
{
    QStringList lines;
    lines.reserve(VariableCount);
    // Values count from 0, names from 1: Values[0] becomes "VAR1=...", for folder masks too.
    for (int n = 0; n < VariableCount; ++n)
        lines << QStringLiteral("VAR") + QString::number(n + 1) + QLatin1Char('=') + Values[n];
    return lines;
}

TMaskInForce ApplyChoice(TMaskChoice choice, const TMaskInForce& around, const TItemValues& item,
                         const TMaskAttributes& attributes, const TMaskFormula& maskFormula)
{
    // With FolderMask, n = 0 reads VARDIR1 into the slot VariableLines later writes as VAR1.
    const auto value = [&](int n) { return item(attributes.Variables + QString::number(n + 1)); };
    TMaskInForce mask;
    switch (choice) {
    case TMaskChoice::Own:
        mask.Name = item(attributes.Name);
        // Calling an empty std::function would throw, so without a lookup the formula stays empty.
        mask.Formula = maskFormula ? maskFormula(mask.Name) : QString();
        // Empty values are taken as well, so nothing of the surrounding mask's values shows
        // through.
        for (int n = 0; n < TMaskInForce::VariableCount; ++n)
            mask.Values[n] = value(n);
        break;
    case TMaskChoice::Inherited:
        // With VAR1=Rome and VAR2=May around, an item setting only VAR2=June gets Rome and June.
        mask = around;
        // An empty value is no value of the item's own: it may be left over from a mask the
        // item had before, and an inheriting item shows no edits to set one.
        for (int n = 0; n < TMaskInForce::VariableCount; ++n)
            if (const QString own = value(n); !own.isEmpty())
                mask.Values[n] = own;
        break;
    case TMaskChoice::None:
    case TMaskChoice::Unknown:
        break;
    }
    return mask;
}

TMaskInForce MaskOf(const TMaskInForce& around, const TItemValues& item, const TMaskAttributes& attributes,
                    const TMaskFormula& maskFormula)
{
    return ApplyChoice(ParseMaskChoice(item(attributes.Type)), around, item, attributes, maskFormula);
}

TMaskInForce MaskOf(const TMaskInForce& around, const TXmlElement& item, const TMaskAttributes& attributes,
                    const TMaskFormula& maskFormula)
{
    return MaskOf(around, ValuesOf(item), attributes, maskFormula);
}

TMaskInForce PassedOn(const TMaskInForce& around, const TItemValues& folder, const TMaskAttributes& attributes,
                      const TMaskFormula& maskFormula)
{
    TMaskChoice choice = ParseMaskChoice(folder(attributes.Type));
    // As Inherited, the folder's own non-empty variables still replace those around it.
    if (choice == TMaskChoice::Unknown)
        choice = TMaskChoice::Inherited;
    return ApplyChoice(choice, around, folder, attributes, maskFormula);
}

TMaskInForce PassedOn(const TMaskInForce& around, const TXmlElement& folder, const TMaskAttributes& attributes,
                      const TMaskFormula& maskFormula)
{
    return PassedOn(around, ValuesOf(folder), attributes, maskFormula);
}

TMaskInForce WithinFolders(const std::vector<TItemValues>& outermostFirst, const TMaskAttributes& attributes,
                           const TMaskFormula& maskFormula)
{
    // The order matters: a later folder overrides an earlier one, so the innermost must come last.
    TMaskInForce mask;
    for (const TItemValues& folder : outermostFirst)
        mask = PassedOn(mask, folder, attributes, maskFormula);
    return mask;
}

TItemValues ValuesOf(const TXmlElement& element)
{
    // The element is held by reference and must outlive the returned function.
    return [&element](const QString& name) { return element.Attribute(name); };
}
