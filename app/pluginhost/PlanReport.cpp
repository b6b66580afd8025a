#include "app/pluginhost/PlanReport.h"

#include <QJsonArray>
#include <QJsonObject>

QStringList PlanLines(const TGenerationPlan& plan, const QString& rootName)
{
    QStringList lines;
    for (const TPlanEntry& entry : plan.Entries) {
        const QString mark = entry.IsFolder ? QStringLiteral("/") : QString();
        const QString source = entry.Source.isEmpty() ? QLatin1Char('[') + rootName + QLatin1Char(']') : entry.Source + mark;
        lines << source + QStringLiteral(" \u2192 ") + entry.Target + mark;
    }
    return lines;
}

QStringList ProblemLines(const TGenerationPlan& plan, const TMainMessages& messages)
{
    QStringList lines;
    for (const TPlanProblem& problem : plan.Problems) {
        QString line = problem.Code + QStringLiteral(": ") + problem.Text;
        if (!problem.Paths.isEmpty())
            line += QStringLiteral(": ") + problem.Paths.join(QStringLiteral("; "));
        if (problem.Stops)
            line += QStringLiteral(" (") + messages.PlanStops + QLatin1Char(')');
        lines << line;
    }
    return lines;
}

QJsonDocument PlanJson(const TGenerationPlan& plan)
{
    QJsonArray entries;
    for (const TPlanEntry& entry : plan.Entries)
        entries.append(QJsonObject{{QStringLiteral("source"), entry.Source},
                                   {QStringLiteral("target"), entry.Target},
                                   {QStringLiteral("folder"), entry.IsFolder}});
    QJsonArray problems;
    for (const TPlanProblem& problem : plan.Problems)
        problems.append(QJsonObject{{QStringLiteral("code"), problem.Code},
                                    {QStringLiteral("text"), problem.Text},
                                    {QStringLiteral("paths"), QJsonArray::fromStringList(problem.Paths)},
                                    {QStringLiteral("stops"), problem.Stops}});
    return QJsonDocument(QJsonObject{{QStringLiteral("plan"), entries}, {QStringLiteral("problems"), problems}});
}

QString ProblemsSummary(const TGenerationPlan& plan, const TMainMessages& messages)
{
    if (plan.Problems.empty())
        return messages.PlanNoProblem;
    return (QStringList{messages.PlanProblems} + ProblemLines(plan, messages)).join(QLatin1Char('\n'));
}
