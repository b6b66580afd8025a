/*
 * Ties the program's message texts to the names they are looked up by. Entries() pairs each key
 * with a pointer to the text's own field, so a caller that writes through it, as
 * ApplyLanguageMessages does, changes what later reads return. ProblemWord and UndoActionWord turn
 * a short code into the current text of one of those fields through a shared lookup. The date
 * source texts are held apart, in a list parallel to DateSources(): filling, reading and listing
 * them all rely on the same order and length.
 */
#include "app/i18n/MainMessages.h"

// Gives one text per row of DateSources(), in row order, so that position i here belongs to row i
// there. DateSourceText and Entries() go by that position: a list filtered or sorted here would
// give one source the name of another.
std::vector<QString> TMainMessages::DefaultDateSourceTexts()
{
    std::vector<QString> texts;
    // The texts of the table are read as UTF-8, so letters beyond ASCII survive; its keys are read
    // as Latin-1 in Entries().
    for (const TDateSourceInfo& info : DateSources())
        texts.push_back(QString::fromUtf8(info.text));
    return texts;
}

// Returns a reference into DateSourceTexts, not a copy: it follows a text replaced later, and must
// not be kept across a change of the list's size.
const QString& TMainMessages::DateSourceText(TDateSource source) const
{
    // The position is the distance from the table's first row to the source's row: the third row
    // gives 2, hence DateSourceTexts[2]. This needs DateSourceInfo to return a reference into the
    // table itself, as the address of a copy would have no place in it. The index is not checked
    // against the length of the list.
    return DateSourceTexts[size_t(&DateSourceInfo(source) - DateSources().data())];
}

namespace {

// The word a message gives for a code, or the code itself when no message names it.
QString WordOf(const TMainMessages& messages, const QString& code,
               std::initializer_list<std::pair<const char*, QString TMainMessages::*>> words)
{
    // Rows are tried in order and the first equal code wins. The comparison is exact: "Clash" does
    // not match "clash". The member pointer is applied to the messages only on a match, so the
    // result is the field's text at the time of the call, translated once a language has been
    // applied.
    for (const auto& [known, word] : words)
        if (code == QLatin1String(known))
            return messages.*word;
    // A code without a row still shows as itself rather than as a blank.
    return code;
}

} // namespace

// Each row ties a code to a field, and that field must also stand in Entries() for a language file
// to reach it. A new code therefore needs both: with a row here alone, its word stays in the
// program's own language. An empty code equals no row and comes back empty.
QString TMainMessages::ProblemWord(const QString& code) const
{
    return WordOf(*this, code,
                  {{"exists", &TMainMessages::ProblemExists},
                   {"clash", &TMainMessages::ProblemClash},
                   {"empty-name", &TMainMessages::ProblemEmptyName},
                   {"dot-name", &TMainMessages::ProblemDotName},
                   {"control", &TMainMessages::ProblemControl},
                   {"too-long", &TMainMessages::ProblemTooLong},
                   {"missing-source", &TMainMessages::ProblemMissingSource},
                   {"formula", &TMainMessages::ProblemFormula},
                   {"no-target", &TMainMessages::ProblemNoTarget},
                   {"not-writable", &TMainMessages::ProblemNotWritable},
                   {"no-space", &TMainMessages::ProblemNoSpace},
                   {"cannot-turn", &TMainMessages::ProblemCannotTurn},
                   {"hidden-name", &TMainMessages::ProblemHiddenName},
                   {"changed-name", &TMainMessages::ProblemChangedName},
                   {"lost-extension", &TMainMessages::ProblemLostExtension},
                   {"clock-corrected", &TMainMessages::ProblemClockCorrected},
                   {"folder-name", &TMainMessages::ProblemFolderName},
                   {"already-present", &TMainMessages::ProblemAlreadyPresent},
                   {"duplicate", &TMainMessages::ProblemDuplicate}});
}

// Works as ProblemWord does, with its own rows: "copy" gives the text of UndoActionCopy, while an
// action such as "link" would come back as "link".
QString TMainMessages::UndoActionWord(const QString& action) const
{
    return WordOf(*this, action,
                  {{"copy", &TMainMessages::UndoActionCopy},
                   {"move", &TMainMessages::UndoActionMove},
                   {"rename", &TMainMessages::UndoActionRename}});
}

// The list is built anew at each call, but its pointers lead to this object's own fields. They
// hold only while the object lives and DateSourceTexts keeps its size, and writing through them
// leaves copies of the object unchanged. ApplyLanguageMessages calls this twice, to register the
// texts and then to convert their line breaks, and reaches the same strings both times.
QList<std::pair<QString, QString*>> TMainMessages::Entries()
{
    // The key is the name used outside the program, and the field's name may differ: "1File" leads
    // to OneFile, since a C++ name cannot begin with a digit. A field can be renamed freely, but a
    // changed key must be changed in the language files too. A field left out of this list is
    // passed over by both the translation and the line break conversion, without any error.
    QList<std::pair<QString, QString*>> entries = {
        {QStringLiteral("Photos"), &Photos},
        {QStringLiteral("Photo"), &Photo},
        {QStringLiteral("MegaBytes"), &MegaBytes},
        {QStringLiteral("AllFilesMarrowbyTools"), &AllFilesMarrowbyTools},
        {QStringLiteral("FileNotAvailable"), &FileNotAvailable},
        {QStringLiteral("UnknwownPlugin"), &UnknwownPlugin},
        {QStringLiteral("ProjectModified"), &ProjectModified},
        {QStringLiteral("Saveit"), &Saveit},
        {QStringLiteral("NewProject"), &NewProject},
        {QStringLiteral("LanguageChange"), &LanguageChange},
        {QStringLiteral("JobCanceled"), &JobCanceled},
        {QStringLiteral("RunStep"), &RunStep},
        {QStringLiteral("ErrorFileMissing"), &ErrorFileMissing},
        {QStringLiteral("IsAddOldProjectFiles"), &IsAddOldProjectFiles},
        {QStringLiteral("MsgDlgWarning"), &MsgDlgWarning},
        {QStringLiteral("MsgDlgError"), &MsgDlgError},
        {QStringLiteral("MsgDlgInformation"), &MsgDlgInformation},
        {QStringLiteral("MsgDlgConfirm"), &MsgDlgConfirm},
        {QStringLiteral("MsgDlgYes"), &MsgDlgYes},
        {QStringLiteral("MsgDlgNo"), &MsgDlgNo},
        {QStringLiteral("MsgDlgOK"), &MsgDlgOK},
        {QStringLiteral("MsgDlgCancel"), &MsgDlgCancel},
        {QStringLiteral("MsgDlgCopy"), &MsgDlgCopy},
        {QStringLiteral("MsgDlgSave"), &MsgDlgSave},
        {QStringLiteral("MsgDlgSaveTitle"), &MsgDlgSaveTitle},
        {QStringLiteral("MsgDlgTextFiles"), &MsgDlgTextFiles},
        {QStringLiteral("MsgDlgSaveFailed"), &MsgDlgSaveFailed},
        {QStringLiteral("NbFiles"), &NbFiles},
        {QStringLiteral("1File"), &OneFile},
        {QStringLiteral("HourTimeUnit"), &HourTimeUnit},
        {QStringLiteral("CameraClockLine"), &CameraClockLine},
        {QStringLiteral("PlanNoProblem"), &PlanNoProblem},
        {QStringLiteral("PlanProblems"), &PlanProblems},
        {QStringLiteral("PlanStops"), &PlanStops},
        {QStringLiteral("GenerateProject"), &GenerateProject},
        {QStringLiteral("AddingPhotos"), &AddingPhotos},
        {QStringLiteral("UndoMovedBack"), &UndoMovedBack},
        {QStringLiteral("UndoCopyRemoved"), &UndoCopyRemoved},
        {QStringLiteral("UndoOriginalRestored"), &UndoOriginalRestored},
        {QStringLiteral("UndoReplacedRestored"), &UndoReplacedRestored},
        {QStringLiteral("UndoFolderRemoved"), &UndoFolderRemoved},
        {QStringLiteral("UndoFolderMade"), &UndoFolderMade},
        {QStringLiteral("UndoWouldDo"), &UndoWouldDo},
        {QStringLiteral("UndoChanged"), &UndoChanged},
        {QStringLiteral("UndoInTheWay"), &UndoInTheWay},
        {QStringLiteral("UndoMissing"), &UndoMissing},
        {QStringLiteral("UndoNotEmpty"), &UndoNotEmpty},
        {QStringLiteral("UndoFailed"), &UndoFailed},
        {QStringLiteral("UndoLastCopy"), &UndoLastCopy},
        {QStringLiteral("UndoTemporaryRemoved"), &UndoTemporaryRemoved},
        {QStringLiteral("UndoManifestRemoved"), &UndoManifestRemoved},
        {QStringLiteral("UndoRefused"), &UndoRefused},
        {QStringLiteral("UndoLineDamaged"), &UndoLineDamaged},
        {QStringLiteral("UndoLineUnreadable"), &UndoLineUnreadable},
        {QStringLiteral("UndoLineOutOfPlace"), &UndoLineOutOfPlace},
        {QStringLiteral("UndoLineOutside"), &UndoLineOutside},
        {QStringLiteral("UndoLineUnplaced"), &UndoLineUnplaced},
        {QStringLiteral("UndoLineUnfinished"), &UndoLineUnfinished},
        {QStringLiteral("UndoRefusedSummary"), &UndoRefusedSummary},
        {QStringLiteral("UndoNoJournal"), &UndoNoJournal},
        {QStringLiteral("UndoUnreadable"), &UndoUnreadable},
        {QStringLiteral("UndoQuestion"), &UndoQuestion},
        {QStringLiteral("UndoSummary"), &UndoSummary},
        {QStringLiteral("UndoDrySummary"), &UndoDrySummary},
        {QStringLiteral("ValueLineBreak"), &ValueLineBreak},
        {QStringLiteral("ValueWithoutEquals"), &ValueWithoutEquals},
        {QStringLiteral("ValueReservedName"), &ValueReservedName},
        {QStringLiteral("ProjectSavedBeside"), &ProjectSavedBeside},
        {QStringLiteral("UndoProjectRestored"), &UndoProjectRestored},
        {QStringLiteral("UndoProjectFileRestored"), &UndoProjectFileRestored},
        {QStringLiteral("UndoProjectFileChanged"), &UndoProjectFileChanged},
        {QStringLiteral("UndoProjectChangedQuestion"), &UndoProjectChangedQuestion},
        {QStringLiteral("ExplorerFolderNotFound"), &ExplorerFolderNotFound},
        {QStringLiteral("RotateCannotRead"), &RotateCannotRead},
        {QStringLiteral("RotateCannotWrite"), &RotateCannotWrite},
        {QStringLiteral("RotateTooLarge"), &RotateTooLarge},
        {QStringLiteral("RotateReadOnly"), &RotateReadOnly},
        {QStringLiteral("RotateRefusedTrailer"), &RotateRefusedTrailer},
        {QStringLiteral("RotateRefusedStructure"), &RotateRefusedStructure},
        {QStringLiteral("RotationNeverRewritten"), &RotationNeverRewritten},
        {QStringLiteral("RotationNotSupported"), &RotationNotSupported},
        {QStringLiteral("KindRaw"), &KindRaw},
        {QStringLiteral("KindHeif"), &KindHeif},
        {QStringLiteral("KindVideo"), &KindVideo},
        {QStringLiteral("DateHint"), &DateHint},
        {QStringLiteral("ExplorerDateTaken"), &ExplorerDateTaken},
        {QStringLiteral("ProblemExists"), &ProblemExists},
        {QStringLiteral("ProblemClash"), &ProblemClash},
        {QStringLiteral("ProblemEmptyName"), &ProblemEmptyName},
        {QStringLiteral("ProblemDotName"), &ProblemDotName},
        {QStringLiteral("ProblemControl"), &ProblemControl},
        {QStringLiteral("ProblemTooLong"), &ProblemTooLong},
        {QStringLiteral("ProblemMissingSource"), &ProblemMissingSource},
        {QStringLiteral("ProblemFormula"), &ProblemFormula},
        {QStringLiteral("ProblemNoTarget"), &ProblemNoTarget},
        {QStringLiteral("ProblemNotWritable"), &ProblemNotWritable},
        {QStringLiteral("ProblemNoSpace"), &ProblemNoSpace},
        {QStringLiteral("ProblemCannotTurn"), &ProblemCannotTurn},
        {QStringLiteral("ProblemHiddenName"), &ProblemHiddenName},
        {QStringLiteral("ProblemChangedName"), &ProblemChangedName},
        {QStringLiteral("ProblemLostExtension"), &ProblemLostExtension},
        {QStringLiteral("ProblemClockCorrected"), &ProblemClockCorrected},
        {QStringLiteral("ProblemFolderName"), &ProblemFolderName},
        {QStringLiteral("ProblemAlreadyPresent"), &ProblemAlreadyPresent},
        {QStringLiteral("ProblemDuplicate"), &ProblemDuplicate},
        {QStringLiteral("PlanProblemLine"), &PlanProblemLine},
        {QStringLiteral("UndoActionCopy"), &UndoActionCopy},
        {QStringLiteral("UndoActionMove"), &UndoActionMove},
        {QStringLiteral("UndoActionRename"), &UndoActionRename},
        {QStringLiteral("FolderContent"), &FolderContent},
        {QStringLiteral("FolderFiles"), &FolderFiles},
        {QStringLiteral("FolderOneFile"), &FolderOneFile},
        {QStringLiteral("FolderFolders"), &FolderFolders},
        {QStringLiteral("FolderOneFolder"), &FolderOneFolder},
        {QStringLiteral("PhotoAlreadyThere"), &PhotoAlreadyThere},
    };
    // The keys of the date sources come from the table, so a row added there is listed here
    // without another line. Row i is paired with DateSourceTexts[i], which must hold at least as
    // many texts as the table has rows. With three rows, positions 0, 1 and 2 follow the fixed
    // entries.
    for (size_t i = 0; i < DateSources().size(); ++i)
        entries.append({QLatin1String(DateSources()[i].messageKey), &DateSourceTexts[i]});
    return entries;
}
