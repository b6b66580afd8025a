/*
 * Derives the page list from the same NextPage step that gives the following page, so the two
 * cannot disagree.
 */
#include "plugins/rename/wizard/WizardRoute.h"
#include "plugins/rename/masks/MaskList.h"

namespace WizardRoute {

bool SelectionIsMask(int selectedIndex, int entryCount)
{
    return selectedIndex >= TMaskList::FirstMaskIndex && selectedIndex < entryCount;
}

TWizardAction StartAction(int selectedIndex, int entryCount)
{
    return SelectionIsMask(selectedIndex, entryCount) ? TWizardAction::Modify : TWizardAction::Create;
}

int NextPage(int page, TWizardAction action)
{
    if (action == TWizardAction::Delete || page < WelcomePage || page >= FormulaPage)
        return -1;
    return page + 1;
}

QList<int> Pages(TWizardAction action)
{
    QList<int> pages;
    // Create and Modify give 0, 1, 2, 3; Delete gives only 0, because NextPage answers -1 at once.
    for (int page = WelcomePage; page >= 0; page = NextPage(page, action))
        pages << page;
    return pages;
}

} // namespace WizardRoute
