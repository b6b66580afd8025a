#include "app/undo/RunUndo.h"
#include "app/document/Document.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/datetime/DateValue.h"
#include "platform/errors/Errors.h"
#include "platform/regional/Pictures.h"
#include "platform/xml/Xml.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

// The messages are held by reference and must outlive this object.
TRunUndo::TRunUndo(const TMainMessages& messages, QString folder) : m_messages(messages), m_folder(std::move(folder)) {}

bool TRunUndo::Load(const QString& named, QString* error)
{
    // A name that exists as given wins over one in the journals folder. If neither exists the name
    // stays as typed, so that the error can quote it. Error is written without a check and must
    // not be null.
    QString path = named;
    if (path.isEmpty()) {
        path = Journal::Last(m_folder);
        if (path.isEmpty()) {
            *error = m_messages.UndoNoJournal;
            return false;
        }
    } else if (!QFileInfo::exists(path) && QFileInfo::exists(m_folder + QLatin1Char('/') + path)) {
        path = m_folder + QLatin1Char('/') + path;  // a journal named as the folder lists it
    }
    QString reason;
    if (!Journal::Read(path, m_journal, &reason)) {
        *error = FormatMessage(m_messages.UndoUnreadable, {path, reason.isEmpty() ? m_messages.FileNotAvailable : reason});
        return false;
    }
    return true;
}

TUndoReport TRunUndo::Run(bool dryRun)
{
    TUndoReport report = UndoJournal(m_journal, dryRun);
    // A refused journal was not taken back: it stays the one to look at.
    if (!dryRun && report.Refused.empty())
        Journal::MarkUndone(m_journal.Path);
    return report;
}

QString TRunUndo::Line(const TUndoStep& step) const
{
    switch (step.Outcome) {
    case TUndoOutcome::Changed:
        return FormatMessage(m_messages.UndoChanged, {step.From});
    case TUndoOutcome::InTheWay:
        return FormatMessage(m_messages.UndoInTheWay, {step.To, step.From});
    case TUndoOutcome::Missing:
        return FormatMessage(m_messages.UndoMissing, {step.From});
    case TUndoOutcome::NotEmpty:
        return FormatMessage(m_messages.UndoNotEmpty, {step.From});
    case TUndoOutcome::LastCopy:
        return FormatMessage(m_messages.UndoLastCopy, {step.From, step.To});
    case TUndoOutcome::Failed:
        return FormatMessage(m_messages.UndoFailed, {step.From, step.Reason});
    case TUndoOutcome::Done:
    case TUndoOutcome::WouldDo:
        break;
    }
    QString text;
    switch (step.Action) {
    case TUndoAction::MoveBack:
        text = FormatMessage(m_messages.UndoMovedBack, {step.From, step.To});
        break;
    case TUndoAction::RemoveCopy:
        text = FormatMessage(m_messages.UndoCopyRemoved, {step.From});
        break;
    case TUndoAction::RestoreOriginal:
        text = FormatMessage(m_messages.UndoOriginalRestored, {step.To});
        break;
    case TUndoAction::RestoreReplaced:
        text = FormatMessage(m_messages.UndoReplacedRestored, {step.To});
        break;
    case TUndoAction::RemoveFolder:
        text = FormatMessage(m_messages.UndoFolderRemoved, {step.From});
        break;
    case TUndoAction::MakeFolder:
        text = FormatMessage(m_messages.UndoFolderMade, {step.From});
        break;
    case TUndoAction::RemoveTemporary:
        text = FormatMessage(m_messages.UndoTemporaryRemoved, {step.From});
        break;
    case TUndoAction::RemoveManifest:
        text = FormatMessage(m_messages.UndoManifestRemoved, {step.From});
        break;
    }
    return step.Outcome == TUndoOutcome::WouldDo ? FormatMessage(m_messages.UndoWouldDo, {text}) : text;
}

QString TRunUndo::Refusal(const TJournalFault& fault) const
{
    // Why each kind of line cannot be trusted; a path outside the run is named.
    static const std::pair<TLineFault, QString TMainMessages::*> Reasons[] = {
        {TLineFault::Damaged, &TMainMessages::UndoLineDamaged},       {TLineFault::Unreadable, &TMainMessages::UndoLineUnreadable},
        {TLineFault::OutOfPlace, &TMainMessages::UndoLineOutOfPlace}, {TLineFault::Outside, &TMainMessages::UndoLineOutside},
        {TLineFault::Unplaced, &TMainMessages::UndoLineUnplaced},     {TLineFault::Unfinished, &TMainMessages::UndoLineUnfinished},
    };
    const auto reason = std::find_if(std::begin(Reasons), std::end(Reasons),
                                     [&fault](const auto& r) { return r.first == fault.Fault; });
    const QString why = FormatMessage(m_messages.*(reason->second), {fault.Path});
    return FormatMessage(m_messages.UndoRefused, {QString::number(fault.Line), why});
}

QStringList TRunUndo::Lines(const TUndoReport& report) const
{
    QStringList lines;
    for (const TJournalFault& fault : report.Refused)
        lines << Refusal(fault);
    for (const TUndoStep& step : report.Steps)
        lines << Line(step);
    return lines;
}

QString TRunUndo::Summary(const TUndoReport& report) const
{
    if (!report.Refused.empty())
        return FormatMessage(m_messages.UndoRefusedSummary, {m_journal.Path});
    const bool dry = std::any_of(report.Steps.begin(), report.Steps.end(),
                                 [](const TUndoStep& s) { return s.Outcome == TUndoOutcome::WouldDo; });
    return FormatMessage(dry ? m_messages.UndoDrySummary : m_messages.UndoSummary,
                         {QString::number(report.Count(false)), QString::number(report.Count(true))});
}

QString TRunUndo::Question() const
{
    // The date in the user's regional settings, the action in the language's words.
    const QDateTime started = QDateTime::fromString(m_journal.Started, Qt::ISODateWithMs);
    return FormatMessage(m_messages.UndoQuestion,
                         {started.isValid() ? DateTimeToStr(DateTimeToValue(started.toLocalTime()), RegionalSettings::System()) : m_journal.Started,
                          QFileInfo(m_journal.Project).fileName(), m_messages.UndoActionWord(m_journal.Action)});
}

QHash<QString, QString> TRunUndo::MovedBack(const TUndoReport& report)
{
    QHash<QString, QString> moved;
    for (const TUndoStep& step : report.Steps) {
        // Steps that were not carried out are passed over, so a dry run's report gives an empty
        // map.
        if (step.Outcome != TUndoOutcome::Done ||
            (step.Action != TUndoAction::MoveBack && step.Action != TUndoAction::RestoreOriginal))
            continue;
        // A photo turned while moved comes back from its kept original: the turned file is
        // what the project named.
        const QString from = step.Action == TUndoAction::MoveBack ? step.From : QString();
        if (!from.isEmpty())
            moved.insert(from, step.To);
        if (from.isEmpty())
            continue;
        // The folder follows its photo back, and so does each folder above it as long as the
        // two paths pass through folders of the same name: a tree moved whole comes back whole,
        // while a folder the run named (a date) maps back to nothing above it.
        QFileInfo folder(QFileInfo(step.From).absolutePath());
        QFileInfo origin(QFileInfo(step.To).absolutePath());
        // For /out/2005/Noel/a.jpg moved back to /pics/Noel/a.jpg, /out/2005/Noel maps to
        // /pics/Noel; the names match, so the walk climbs and maps /out/2005 to /pics, where 2005
        // and pics differ and it stops. A folder already in the map ends the walk at once, so the
        // first photo out of a folder decides where it maps. The empty name of the root directory
        // ends it too.
        while (!moved.contains(folder.filePath())) {
            moved.insert(folder.filePath(), origin.filePath());
            if (folder.fileName().isEmpty() || folder.fileName() != origin.fileName())
                break;
            folder = QFileInfo(folder.absolutePath());
            origin = QFileInfo(origin.absolutePath());
        }
    }
    return moved;
}

bool TRunUndo::IsRunResult(const QByteArray& digest) const
{
    return !m_journal.ProjectResult.isEmpty() && digest == m_journal.ProjectResult;
}

namespace {

// True when a project file's Bytes hold the project Text: the same bytes, or the same document
// in the bytes an older version wrote.
bool HoldsProject(const QByteArray& bytes, const QString& text)
{
    if (bytes == Xml::DocumentBytes(text))
        return true;
    try {
        return Xml::WriteDocument(*Xml::ParseBytes(bytes)) == text;
    } catch (const EMarrowbyError&) {
        return false;
    }
}

} // namespace

QString TRunUndo::RestoreProjectFile(bool dryRun, bool* leftAlone)
{
    *leftAlone = false;
    const QString& file = m_journal.Project;
    if (file.isEmpty() || m_journal.ProjectText.isEmpty())
        return {};
    QByteArray bytes;
    try {
        bytes = Xml::ReadFile(file);
    } catch (const EMarrowbyError&) {
        *leftAlone = true;
        return FormatMessage(m_messages.UndoMissing, {file});
    }
    if (HoldsProject(bytes, m_journal.ProjectText))
        return {};  // the run's result was never saved there
    if (!IsRunResult(Journal::ProjectDigest(bytes))) {
        *leftAlone = true;
        return FormatMessage(m_messages.UndoProjectFileChanged, {file});
    }
    const QString done = FormatMessage(m_messages.UndoProjectFileRestored, {file});
    if (dryRun)
        return FormatMessage(m_messages.UndoWouldDo, {done});
    try {
        Xml::SaveBytes(file, Xml::DocumentBytes(m_journal.ProjectText));
    } catch (const EMarrowbyError& e) {
        *leftAlone = true;
        return FormatMessage(m_messages.UndoFailed, {file, e.Message()});
    }
    return done;
}

namespace {

// The project follows its photos back, as it followed them out.
void FollowPhotosBack(TProject& project, const TUndoReport& report)
{
    const QHash<QString, QString> moved = TRunUndo::MovedBack(report);
    if (moved.isEmpty())
        return;
    {
        const TTreeUpdate update(project.Tree());
        project.Tree().ForEach([&moved](TPhotoNode* node) {
            const auto back = moved.constFind(node->Data.FileName);
            if (back != moved.cend()) {
                node->Data.FileName = *back;
                node->Data.CaptionCached = false;
            }
            return true;
        });
    }
    project.RecountProject();
}

// Whether the open project is given back as the run found it: at once when it is still the one
// the run left, after a question when it is the run's project changed since.
bool GivesProjectBack(const TMainMessages& messages, TDocument& document, const TRunUndo& undo)
{
    if (undo.ProjectText().isEmpty() || !document.Plugin())
        return false;
    QByteArray digest;
    try {
        digest = document.ProjectDigest();
    } catch (const EMarrowbyError&) {
        // Values a file cannot carry: not the project the run left.
    }
    if (undo.IsRunResult(digest))
        return true;
    const QString& project = undo.Loaded().Project;
    return !project.isEmpty() && project == document.FileName()
           && Dialogs().MessageDlg(messages.UndoProjectChangedQuestion, TMsgDlgType::Confirmation, mbYes | mbNo) == mrYes;
}

} // namespace

void UndoLastRun(const TMainMessages& messages, TDocument& document, const QString& journalFolder)
{
    TRunUndo undo(messages, journalFolder);
    QString error;
    if (!undo.Load({}, &error)) {
        Dialogs().MessageDlg(error, TMsgDlgType::Information, mbOK);
        return;
    }
    if (Dialogs().MessageDlg(undo.Question(), TMsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return;
    const TUndoReport report = undo.Run(false);
    QStringList lines = undo.Lines(report);
    if (!report.Refused.empty()) {  // nothing was touched: neither is the project
        Dialogs().ListDlg(undo.Summary(report), lines, TMsgDlgType::Warning, mbOK);
        return;
    }
    const bool givesBack = GivesProjectBack(messages, document, undo);
    bool leftAlone = false;
    if (const QString line = undo.RestoreProjectFile(false, &leftAlone); !line.isEmpty()) {
        lines << line;
        if (!leftAlone && undo.Loaded().Project == document.FileName())
            document.File().NoteCurrentFileOnDisk();  // undo wrote it: a later save may write over it
    }
    if (givesBack) {
        try {
            document.RestoreProject(undo.ProjectText());
            lines << messages.UndoProjectRestored;
        } catch (const EMarrowbyError& e) {
            lines << FormatMessage(messages.UndoFailed, {document.FileName(), e.Message()});
            leftAlone = true;
            FollowPhotosBack(document.Project(), report);
        }
    } else {
        FollowPhotosBack(document.Project(), report);
    }
    Dialogs().ListDlg(undo.Summary(report), lines,
                      report.Count(true) || leftAlone ? TMsgDlgType::Warning : TMsgDlgType::Information, mbOK);
}
