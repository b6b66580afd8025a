#include "plugins/rename/engine/NodeOutcomes.h"
#include "plugins/rename/engine/Naming.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace {

const QString ClockCorrected = QStringLiteral("clock-corrected");  // a record, no problem

void Mark(TNodeOutcome& outcome, const TPlanProblem& problem)
{
    const TNodeMark mark = problem.Stops ? TNodeMark::Refused : TNodeMark::Warning;
    if (mark > outcome.Mark)
        outcome.Mark = mark;
    if (!outcome.Hint.split(QLatin1Char('\n')).contains(problem.Text))
        outcome.Hint += (outcome.Hint.isEmpty() ? QString() : QStringLiteral("\n")) + problem.Text;
}

} // namespace

std::vector<TNodeOutcome> NodeOutcomes(const TGenerationPlan& plan)
{
    std::map<int, TNodeOutcome> byItem;
    const auto at = [&byItem](int item) -> TNodeOutcome& {
        TNodeOutcome& outcome = byItem[item];
        outcome.Item = item;
        return outcome;
    };
    QMultiHash<QString, int> itemsOf;  // a photo may stand twice in a project
    // A folder's files come right after it in the walk: their names are said from its target,
    // sub-folders included ("a.jpg -> 2024/07/12/new.jpg"); without one (a rename), from their own.
    QString level;
    for (const TPlanEntry& entry : plan.Entries) {
        if (entry.Item <= 0)
            continue;
        itemsOf.insert(entry.Source, entry.Item);
        if (entry.IsFolder) {
            level = entry.Target;
            continue;
        }
        const QString own = RunPath::Name(entry.Source);
        const QString base = (level.isEmpty() ? RunPath::Folder(entry.Source) : level) + QLatin1Char('/');
        const QString name = entry.Target.startsWith(base) ? entry.Target.mid(base.size()) : RunPath::Name(entry.Target);
        if (name != own)
            at(entry.Item).Caption = own + QStringLiteral(" -> ") + name;
    }
    for (const TPlanProblem& problem : plan.Problems) {
        if (problem.Code == ClockCorrected)
            continue;
        // A problem met before the first item is the whole run's: the first item, the root of
        // what is run, shows it.
        QList<int> items{std::max(problem.Item, 1)};
        for (const QString& path : problem.Paths)
            for (int item : itemsOf.values(path))
                if (!items.contains(item))
                    items << item;
        for (int item : std::as_const(items))
            Mark(at(item), problem);
    }
    std::vector<TNodeOutcome> outcomes;
    outcomes.reserve(byItem.size());
    for (auto& [item, outcome] : byItem)
        outcomes.push_back(std::move(outcome));
    return outcomes;
}
