#pragma once
// The new name of one file or folder from a mask formula: gathers the facts a formula may name
// (file lines, EXIF lines, picture lines, the caller's lines, counters) into one variable list,
// evaluates the formula against it and turns the value into a usable file name.

#include "platform/regional/RegionalSettings.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Where a name takes the lines of its source that come from the disk (see SourceLines) for
// the formula's operands; by default they are read at once. A run may read them ahead.
using TSourceLinesFn = std::function<QStringList(const QString& fileName, const QSet<QString>& operands)>;

// What making a name did to the formula's value, for a caller that tells the user: the value
// as the formula gave it, before the characters no name may hold were dropped, and whether
// nothing was left of it once cleaned (the source's own name then stands).
struct TNameNotes {
    QString Value;
    bool CleanedToNothing = false;
};

// FileName is the full path of the source file or folder; TargetFolder is where
// StrUniqueNumber looks for taken names. UserVars are the caller's own name=value lines.
// ConflictName is the value of F_CFT (empty: the source's name with its extension).
// Formula errors pass through. Only the facts the formula names are read from the disk.
QString ComputeNewName(const QString& targetFolder, const QString& formula, const QString& fileName,
                       const QStringList& userVars, bool preview, bool strict, const QString& conflictName,
                       const RegionalSettings& rs, TNameNotes* notes = nullptr,
                       const TSourceLinesFn& sourceLines = {});

// The same, with the two counters set in UserVars first as "CP_DIR=" and "CP_ALL=" lines ("*"
// for both in a preview); counter lines an earlier file left in the list are replaced.
QString ComputeNewNameCounted(const QString& targetFolder, const QString& formula, const QString& fileName,
                              QStringList& userVars, qint64 cpAll, qint64 cpDir, bool preview, bool strict,
                              const QString& conflictName, const RegionalSettings& rs,
                              TNameNotes* notes = nullptr, const TSourceLinesFn& sourceLines = {});

// The value ComputeNewNameCounted would make a name of, as the formula gives it (a text
// without its quotes, nothing dropped), for a caller that makes something else of it. The
// conflict name is the source's own.
QString ComputeFormulaValue(const QString& targetFolder, const QString& formula, const QString& fileName,
                            QStringList& userVars, qint64 cpAll, qint64 cpDir, bool preview, const RegionalSettings& rs,
                            const TSourceLinesFn& sourceLines = {});

// The two halves of ComputeNewName, for a caller that evaluates a formula its own way.
// The variable list of a source in its order: file lines, EXIF lines, picture lines, the date
// taken's lines, UserVars, then "CP_DIR=*" and "CP_ALL=*". With Operands (see FormulaOperands) only the
// lines of those names are made, and facts no operand names are never read from the disk: a
// formula sees the same values as with the whole list.
QStringList NameVariables(const QString& fileName, const QStringList& userVars, const QString& conflictName,
                          const RegionalSettings& rs, const QSet<QString>* operands = nullptr,
                          const TSourceLinesFn& sourceLines = {});
// The lines of NameVariables' list that come from the disk, in their order: file lines, EXIF
// lines, picture lines, then the date taken's lines (DATETAKEN, DATESOURCE, SUBSEC, OFFSET). With QuickOnly, nothing where the EXIF lines would take the full
// metadata reader: the rest is safe on any thread, so a run can read it ahead on a worker,
// while the full reader stays on the thread that also turns photos.
std::optional<QStringList> SourceLines(const QString& fileName, const RegionalSettings& rs,
                                       const QSet<QString>* operands, bool quickOnly);
// The value of an EXIF tag's line: the reader's text without its trailing blanks and NULs, the
// three date tags (DateTime, DateTimeOriginal, DateTimeDigitized) as date-time text when they
// read as a moment.
QString ExifValueText(const QString& tagName, const QString& text, const RegionalSettings& rs);
// A cleaned formula value made a file name: trimmed; empty gives the source's name with its
// extension; a value without "." gets the source's extension. Notes, when given, tell whether
// the value was empty once cleaned, so a caller can say why a name was kept.
QString FinishNewName(const QString& value, const QString& fileName, TNameNotes* notes = nullptr);

// The names a formula may look up as variables, in upper case: the whole operands of its
// prepared text (outside quotes, between operators, brackets and ";", no call's name).
// Raises the errors of the formula's characters and brackets, as parsing does.
QSet<QString> FormulaOperands(const QString& formula, const RegionalSettings& rs);
