/*
 * Sends what a run has to say to one of two places: a plan, which collects problems as data, or an
 * output, which shows log lines and error boxes. Note makes the choice, and a plan takes
 * precedence over an output.
 */
#include "plugins/rename/engine/RunReport.h"
#include "pluginapi/GenerationControl.h"

#include <iterator>

namespace {

// Indexed by the value of TProblem, so the words must keep the enumeration's order; the check
// below compares only the counts.
const char* const ProblemWords[] = {"",           "exists",      "clash",        "empty-name",    "dot-name",
                                    "control",    "too-long",    "missing-source", "formula",     "no-target",
                                    "not-writable", "no-space",  "cannot-turn",  "hidden-name",   "changed-name",
                                    "lost-extension", "clock-corrected", "folder-name", "already-present", "duplicate"};
static_assert(std::size(ProblemWords) == size_t(TProblem::Duplicate) + 1, "one word per problem");

} // namespace

const char* ProblemWord(TProblem problem) { return ProblemWords[int(problem)]; }

TRunReport::TRunReport(TMessageTexts messages, IRunOutput* output, TGenerationPlan* plan)
    : m_messages(std::move(messages)), m_output(output), m_plan(plan)
{
}

QString TRunReport::Text(const char* key, const QStringList& arguments) const
{
    return m_messages.Format(QString::fromLatin1(key), arguments);
}

void TRunReport::Note(TProblem problem, TSeverity severity, const QString& text, const QStringList& paths, bool stops)
{
    if (m_plan) {
        // A plan drops lines without a problem, and does not keep the severity of the others.
        if (problem != TProblem::None)
            m_plan->Problems.push_back({QString::fromLatin1(ProblemWord(problem)), text, paths, stops, m_item});
        return;
    }
    if (!m_output)
        return;
    m_output->Report(text, severity);
    if (stops)
        m_output->ErrorBox(text);
}
