#include "app/i18n/MainMessages.h"

std::vector<QString> TMainMessages::DefaultDateSourceTexts()
{
    std::vector<QString> texts;
    for (const TDateSourceInfo& info : DateSources())
        texts.push_back(QString::fromUtf8(info.text));
    return texts;
}

const QString& TMainMessages::DateSourceText(TDateSource source) const
{
    return DateSourceTexts[size_t(&DateSourceInfo(source) - DateSources().data())];
}

QList<std::pair<QString, QString*>> TMainMessages::Entries()
{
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
        {QStringLiteral("PhotoAlreadyThere"), &PhotoAlreadyThere},
    };
    for (size_t i = 0; i < DateSources().size(); ++i)
        entries.append({QLatin1String(DateSources()[i].messageKey), &DateSourceTexts[i]});
    return entries;
}
