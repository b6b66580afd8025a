/*
 * Decides whether a mask name can be used and gives the message key for a refusal. CheckMaskName
 * returns the first fault found: the name's characters come first, then the fixed labels, then the
 * files of both folders. The disk is thus not touched for a name refused by its text.
 */
#include "plugins/rename/wizard/MaskNameCheck.h"
#include "plugins/rename/masks/MaskTemplate.h"

#include <QFileInfo>
#include <algorithm>

TMaskNameFault CheckMaskName(const QString& name, const TMaskNameRules& rules)
{
    if (name.isEmpty())
        return TMaskNameFault::None;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return TMaskNameFault::Separator;
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return TMaskNameFault::Control;
    // all_of is true for an empty text, so this relies on the empty name having returned above.
    if (std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char('.'); }))
        return TMaskNameFault::Dots;
    // The fixed entries are never a mask's name, not even when one of them is selected.
    if (rules.FixedLabels.contains(name))
        return TMaskNameFault::Taken;
    // Must come before the file search, which would find the current mask's own file.
    if (name == rules.CurrentName)
        return TMaskNameFault::None;
    for (const QString& folder : {rules.TemplatesFolders.User, rules.TemplatesFolders.Shipped})
        if (!folder.isEmpty() && QFileInfo::exists(MaskTemplates::MaskFilePath(folder, name)))
            return TMaskNameFault::Taken;
    return TMaskNameFault::None;
}

const char* MaskNameFaultKey(TMaskNameFault fault)
{
    switch (fault) {
    case TMaskNameFault::Taken: return "ErrorNewFormulaNameExists";
    case TMaskNameFault::Separator: return "ErrorMaskNameSeparator";
    case TMaskNameFault::Control: return "ErrorMaskNameControl";
    case TMaskNameFault::Dots: return "ErrorMaskNameDots";
    case TMaskNameFault::None: break;
    }
    return "";
}
