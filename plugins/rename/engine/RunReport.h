#pragma once
// What a run says: each line of the log with its severity, the error boxes of the problems
// that stop it, and, for a plan, every problem it would meet with its code and the paths
// concerned. The run and its plan note the same things through the same calls; only where
// they go differs.

#include "platform/messages/MessageTexts.h"

#include <QString>
#include <QStringList>

struct TGenerationPlan;

enum class TSeverity : quint8 { Information = 0, Warning = 1, Error = 2 };

// What the plan calls each problem (the contract's TPlanProblem::Code).
enum class TProblem : quint8 {
    None,           // a line of the run the plan does not keep
    Exists,         // the target name is taken on the disk
    Clash,          // two items of the run would get the same target
    EmptyName,      // the mask gave a name that cleans to nothing
    DotName,        // "." or ".."
    Control,        // a control character or a separator
    TooLong,        // longer than the target folder allows
    MissingSource,  // the photo's file is gone
    Formula,        // the mask does not evaluate
    NoTarget,       // copy or move without a target folder
    NotWritable,    // the target folder (or where it would be made) refuses new files
    NoSpace,        // the photo and its companions do not fit in what is left on the target
    CannotTurn,     // the photo must be turned but its picture cannot be read
    Hidden,         // the mask's name begins with a dot: the file would be hidden
    ChangedName,    // the mask's value held characters no name may hold, dropped
    LostExtension,  // the mask's name does not end with the photo's extension
    ClockCorrected, // a camera's photos were named by its corrected clock (no problem: said for the record)
    FolderName,     // a level of the photo's sub-folders is no name ("." or "..", blanks, a bad name)
    AlreadyPresent, // the photo's bytes are already at the target: not copied
    Duplicate       // the photo repeats the bytes of another photo of the run: not copied
};
const char* ProblemWord(TProblem problem);

// Where a run's lines and error boxes go.
class IRunOutput {
public:
    virtual ~IRunOutput() = default;
    virtual void Report(const QString& text, TSeverity severity) = 0;
    virtual void ErrorBox(const QString& text) = 0;
    // An error box whose list can be long (what a plan found): a summary over its lines.
    virtual void ErrorList(const QString& summary, const QStringList& lines)
    {
        ErrorBox(summary + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
    }
};

class TRunReport {
public:
    // Plan is nullptr for a run, whose lines go to Output (which may be nullptr).
    TRunReport(TMessageTexts messages, IRunOutput* output, TGenerationPlan* plan);

    bool Planning() const { return m_plan != nullptr; }
    // The text of a message with its placeholders filled.
    QString Text(const char* key, const QStringList& arguments = {}) const;
    // One line of the run (with its error box when it stops the run), or one problem of the plan.
    void Note(TProblem problem, TSeverity severity, const QString& text, const QStringList& paths = {},
              bool stops = false);
    // The item (its number in the project text) the run is at, which a plan's problems name.
    void At(int item) { m_item = item; }
    int Item() const { return m_item; }

private:
    TMessageTexts m_messages;
    IRunOutput* m_output;
    TGenerationPlan* m_plan;
    int m_item = 0;
};
