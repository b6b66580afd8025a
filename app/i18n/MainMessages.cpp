/*
 * Ties the keys used by language files to the texts held in TMainMessages, and fills in the texts
 * that carry placeholders. The table hands out pointers, so writing through one changes what the
 * next reader of that text sees.
 */
#include "app/i18n/MainMessages.h"

// The pointers lead into this object and may be used only while it lives. The keys are what
// language files name, so a changed key no longer finds its text there. Keys equal the member
// names except "1File", as a C++ name cannot begin with a digit; ApplyDialogCaptions relies on the
// "MsgDlg" prefix.
QList<std::pair<QString, QString*>> TMainMessages::Entries()
{
    return {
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
        {QStringLiteral("UndoNoJournal"), &UndoNoJournal},
        {QStringLiteral("UndoUnreadable"), &UndoUnreadable},
        {QStringLiteral("UndoQuestion"), &UndoQuestion},
        {QStringLiteral("UndoSummary"), &UndoSummary},
        {QStringLiteral("UndoDrySummary"), &UndoDrySummary},
        {QStringLiteral("ExplorerFolderNotFound"), &ExplorerFolderNotFound},
    };
}

// Treats "%s" and "%d" alike: "%s : échec (%s)" with "a.jpg" and "disque" gives "a.jpg : échec
// (disque)". Inserted text is not searched again, so a file name holding "%s" comes out unchanged.
QString FormatMessage(const QString& pattern, const QStringList& arguments)
{
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar k = pattern.at(i + 1);
            if (k == QLatin1Char('s') || k == QLatin1Char('d')) {
                // value() answers an empty string past the end of the list: missing arguments
                // leave a gap, extra ones are ignored.
                out += arguments.value(next++);
                ++i;
                continue;
            }
            // "50%% de %d" with "8" becomes "50% de 8".
            if (k == QLatin1Char('%')) {
                out += c;
                ++i;
                continue;
            }
        }
        // A lone percent sign, at the end or before another letter, stays as plain text.
        out += c;
    }
    return out;
}
