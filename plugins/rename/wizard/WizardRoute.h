#pragma once
// The wizard's route: which action the opener's selection allows, and which page follows
// which. Creating and changing go through the four pages; deleting finishes on the first.

#include <QList>

enum class TWizardAction { Create = 1, Modify = 2, Delete = 3 };

enum TWizardPage { WelcomePage = 0, DefineMaskPage = 1, AddVarsPage = 2, FormulaPage = 3 };

namespace WizardRoute {

// A mask may be changed or deleted only when the opener's selection is a mask (not one of
// the two fixed entries, not "no selection").
bool SelectionIsMask(int selectedIndex, int entryCount);
// The action the wizard starts with: Modify on a mask, else Create.
TWizardAction StartAction(int selectedIndex, int entryCount);
// The page after Page, -1 when Page is the last of the action's route.
int NextPage(int page, TWizardAction action);
// The pages the action goes through, in order.
QList<int> Pages(TWizardAction action);

} // namespace WizardRoute
