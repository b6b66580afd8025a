#include "plugins/rename/engine/FileMover.h"
#include "plugins/rename/engine/RunJournal.h"
#include "platform/errors/Errors.h"
#include "platform/files/FileActions.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

QString TFileMover::Transfer(const QString& source, const QString& target, bool replace, bool same) const
{
    switch (m_action) {
    case TRenameAction::Copy:
        return FileActions::CopyFile(source, target, replace, m_journal.Temporaries());
    case TRenameAction::Rename:
    case TRenameAction::Move:
        if (same && source == target)
            return {};
        // The same file under another spelling (a case-only change): a rename onto itself.
        if (m_action == TRenameAction::Rename || same)
            return FileActions::RenameInto(source, target, replace || same);
        return FileActions::MoveFile(source, target, replace, m_journal.Temporaries());
    }
    return {};
}

QString TFileMover::Perform(const TMove& move, int rotation, const QString& kept, QString* leftBehind, bool* turnFailed,
                            QString* refused) const
{
    *turnFailed = false;
    if (Turns(rotation)) {
        bool turned = false;
        if (const QString error = Turn(move, rotation, kept, leftBehind, &turned, turnFailed, refused);
            !error.isEmpty() || turned)
            return error;
    }
    return Transfer(move.Source, move.Target, move.Replace, move.Same);
}

QString TFileMover::CheckTurn(const QString& source, int rotation, QString* refused) const
{
    try {
        m_turn(source, QString(), rotation);
    } catch (const ETurnRefused& e) {
        *refused = e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString TFileMover::Turn(const TMove& move, int rotation, const QString& kept, QString* leftBehind, bool* turned,
                         bool* turnFailed, QString* refused) const
{
    QString error;
    const QString suffix = QFileInfo(move.Target).suffix();
    const QString temporary =
        FileActions::CreateTemporaryIn(move.TargetDir, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix, &error,
                                       m_journal.Temporaries());
    if (temporary.isEmpty())
        return error;
    // The original's bytes stay with the journal: a turn cannot be undone from the turned file.
    if (!kept.isEmpty())
        if (error = FileActions::KeepCopy(move.Source, kept); !error.isEmpty()) {
            FileActions::RemoveQuietly(temporary);
            return error;
        }
    try {
        *turned = m_turn(move.Source, temporary, rotation);
    } catch (const ETurnRefused& e) {
        *turned = false;
        if (refused)
            *refused = e.Message();
    } catch (const std::exception& e) {
        FileActions::RemoveQuietly(temporary);
        *turnFailed = true;
        return QString::fromUtf8(e.what());
    }
    if (!*turned) {
        FileActions::RemoveQuietly(temporary);
        return {};
    }
    error = m_journal.Written(move.Target, temporary);
    if (error.isEmpty())
        error = FileActions::RenameInto(temporary, move.Target, move.Replace || move.Same);
    if (!error.isEmpty()) {
        FileActions::RemoveQuietly(temporary);
        return error;
    }
    if (m_action != TRenameAction::Copy && !move.Same && !QFile::remove(move.Source))
        *leftBehind = move.Source;  // the turned photo is in place; the original could not go
    return {};
}
