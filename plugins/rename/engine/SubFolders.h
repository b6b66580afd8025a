#pragma once
// A photo's sub-folders under the target its folder gives it ("2024/07/12"): a formula evaluated
// with the variables of the photo's file mask, its value cut at "/" into levels, each level
// cleaned as a name is. The run, its plan and the tree's captions share it, so all three put a
// photo in the same folder.

#include "plugins/rename/engine/Naming.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TXmlElement;

// The levels of a photo's sub-folders, or the level that refuses them all.
struct TSubFolderPath {
    QStringList Levels;              // cleaned, outermost first; none: the photo stays where its folder goes
    TProblem Why = TProblem::None;   // a level refused: EmptyName (only blanks), DotName, Control, TooLong, Hidden
    QString Refused;                 // that level as the formula gave it
    bool Ok() const { return Why == TProblem::None; }
    // Folder with the levels under it.
    QString Under(const QString& folder) const;
    // Why the level is refused, in Messages' words (NameMax: the longest name of the target).
    QString Reason(qint64 nameMax, const TMessageTexts& messages) const;
};

// One level of the formula's value as a folder's name: the characters no file name may hold
// dropped, as a file mask's value is cleaned, and the blanks around it trimmed. Every level goes
// through here, so a rule of the target's names applies to folders and files alike.
QString CleanFolderLevel(const QString& level);

// The levels of Value ("/" between them) under Rules. An empty level (a doubled, a leading or a
// trailing "/") is dropped, as a missing value would leave it; a level that cleans to nothing
// (blanks), ".", "..", a name the rules refuse or one that would hide the folder refuses the
// path: the photo's folder must never be a guess, nor lie outside the target.
TSubFolderPath SubFolderLevels(const QString& value, const TNameRules& rules);

// One sub-folder formula of a run or of the captions, its operands worked out once.
class TSubFolderFormula {
public:
    TSubFolderFormula() = default;
    // Parse errors of a non-empty Formula pass through (EMarrowbyError).
    TSubFolderFormula(QString formula, const RegionalSettings& rs);

    bool IsEmpty() const { return m_formula.trimmed().isEmpty(); }
    const QString& Formula() const { return m_formula; }
    // The names the formula reads (see FormulaOperands).
    const QSet<QString>& Operands() const { return m_operands; }

    // The formula's value for Element (its File, the counters of its ID and Index) with Vars
    // (the "VAR1=".. lines of the photo's file mask in force), evaluated in TargetDir (where
    // StrUniqueNumber looks). Formula errors pass through.
    QString Value(const TXmlElement& element, int index, const QString& targetDir, bool preview, QStringList vars,
                  const TSourceLinesFn& sourceLines = {}) const;
    // The value's levels under Rules.
    TSubFolderPath Path(const TXmlElement& element, int index, const QString& targetDir, bool preview,
                        const QStringList& vars, const TNameRules& rules, const TSourceLinesFn& sourceLines = {}) const
    {
        return SubFolderLevels(Value(element, index, targetDir, preview, vars, sourceLines), rules);
    }

private:
    QString m_formula;
    RegionalSettings m_rs;
    QSet<QString> m_operands;
};
