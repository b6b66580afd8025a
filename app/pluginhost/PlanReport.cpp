/*
 * Turns a generation plan into text lines for the user and into JSON for scripts. PlanLines lists
 * the entries, ProblemLines words the problems, and PlanJson holds both in one document. All three
 * only read the plan and keep its order. The JSON carries details the lines leave out: verified,
 * secondTarget and, for photos, the date.
 */
#include "app/pluginhost/PlanReport.h"

#include "app/tools/PhotoFacts.h"
#include "platform/messages/FormatMessage.h"

#include <QJsonArray>
#include <QJsonObject>

QStringList PlanLines(const TGenerationPlan& plan, const QString& rootName)
{
    QStringList lines;
    for (const TPlanEntry& entry : plan.Entries) {
        const QString mark = entry.IsFolder ? QStringLiteral("/") : QString();
        // A folder made for the photos' sub-folders comes from nothing: it is only added.
        if (entry.Made) {
            lines << QStringLiteral("+ ") + entry.Target + mark;
            continue;
        }
        // An entry that has no source and is not Made appears under the root's name in brackets,
        // without the folder mark: with rootName Trip and a folder target "out", the left side is
        // "[Trip]" and the right side "out/".
        const QString source = entry.Source.isEmpty() ? QLatin1Char('[') + rootName + QLatin1Char(']') : entry.Source + mark;
        lines << source + QStringLiteral(" \u2192 ") + entry.Target + mark;
        // A photo's companions go with it: listed under it, indented.
        for (const TPlanCompanion& companion : entry.Companions)
            lines << QStringLiteral("    + ") + companion.Source + QStringLiteral(" \u2192 ") + companion.Target;
    }
    return lines;
}

QStringList ProblemLines(const TGenerationPlan& plan, const TMainMessages& messages)
{
    QStringList lines;
    for (const TPlanProblem& problem : plan.Problems) {
        // The code is for scripts (the JSON); the user reads what it means.
        QString line = FormatMessage(messages.PlanProblemLine, {messages.ProblemWord(problem.Code), problem.Text});
        if (!problem.Paths.isEmpty())
            line += QStringLiteral(": ") + problem.Paths.join(QStringLiteral("; "));
        // With the paths a and b and Stops set, the formatted message is followed by ": a; b" and
        // then by the PlanStops text in parentheses.
        if (problem.Stops)
            line += QStringLiteral(" (") + messages.PlanStops + QLatin1Char(')');
        lines << line;
    }
    return lines;
}

QJsonDocument PlanJson(const TGenerationPlan& plan)
{
    QJsonArray entries;
    for (const TPlanEntry& entry : plan.Entries) {
        // These three keys are present in each entry, though source may be empty. The keys below
        // are added only when they apply, so a reader must take a missing made or verified as
        // false.
        QJsonObject object{{QStringLiteral("source"), entry.Source},
                           {QStringLiteral("target"), entry.Target},
                           {QStringLiteral("folder"), entry.IsFolder}};
        if (entry.Made)
            object.insert(QStringLiteral("made"), true);
        if (entry.Verified)
            object.insert(QStringLiteral("verified"), true);
        if (!entry.SecondTarget.isEmpty())
            object.insert(QStringLiteral("secondTarget"), entry.SecondTarget);
        if (!entry.IsFolder && !entry.Source.isEmpty()) {
            // The date sort, classify and the date masks see, and where it came from.
            const TPhotoTime taken = GetPhotoTime(entry.Source);
            // Without a date this key is left out, yet dateSource is still written, so a script
            // can tell an undated photo from an entry that was not looked up.
            if (taken.source != TDateSource::None)
                object.insert(QStringLiteral("date"), ValueToDateTime(taken.date).toString(Qt::ISODateWithMs));
            object.insert(QStringLiteral("dateSource"), QString(DateSourceWord(taken.source)));
        }
        if (!entry.Companions.empty()) {
            QJsonArray companions;
            for (const TPlanCompanion& companion : entry.Companions)
                companions.append(QJsonObject{{QStringLiteral("source"), companion.Source},
                                              {QStringLiteral("target"), companion.Target}});
            object.insert(QStringLiteral("companions"), companions);
        }
        entries.append(object);
    }
    QJsonArray problems;
    // Problem objects have a fixed shape: paths is an empty array when there are none, and code
    // stays the raw value that ProblemLines passes through ProblemWord.
    for (const TPlanProblem& problem : plan.Problems)
        problems.append(QJsonObject{{QStringLiteral("code"), problem.Code},
                                    {QStringLiteral("text"), problem.Text},
                                    {QStringLiteral("paths"), QJsonArray::fromStringList(problem.Paths)},
                                    {QStringLiteral("stops"), problem.Stops}});
    return QJsonDocument(QJsonObject{{QStringLiteral("plan"), entries}, {QStringLiteral("problems"), problems}});
}
