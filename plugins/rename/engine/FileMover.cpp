/*
 * Puts one file at its target and reports failure as text. Perform is the entry for a photo: it
 * tries Turn when there is a rotation to write, and falls back to Transfer when the host wrote
 * nothing. Both register their temporary files with the run's journal, and Turn also announces its
 * target there before the file takes its name. CheckTurn asks the host the same question without a
 * destination.
 */
#include "plugins/rename/engine/FileMover.h"
#include "plugins/rename/engine/RunJournal.h"
#include "platform/errors/Errors.h"
#include "platform/files/FileActions.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

QString TFileMover::Transfer(const QString& source, const QString& target, bool replace, bool same,
                             TTransferred* transferred) const
{
    FileActions::TCopyCheck check;
    check.Verify = m_verify;
    if (m_beforeReadBack)
        check.BeforeReadBack = [this, &target](int fd) { m_beforeReadBack(fd, target); };
    // Without a manifest or verification no check is passed to the file operations.
    FileActions::TCopyCheck* const copyCheck = m_hashes || m_verify ? &check : nullptr;
    QString error;
    switch (m_action) {
    case TRenameAction::Copy:
        error = FileActions::CopyFile(source, target, replace, m_journal.Temporaries(), copyCheck);
        break;
    case TRenameAction::Rename:
    case TRenameAction::Move:
        if (same && source == target)
            return {};
        // The same file under another spelling (a case-only change): a rename onto itself.
        if (m_action == TRenameAction::Rename || same)
            return FileActions::RenameInto(source, target, replace || same);
        error = FileActions::MoveFile(source, target, replace, m_journal.Temporaries(), copyCheck);
        break;
    }
    if (transferred) {
        // Handed over even on failure, so the caller can tell a copy that read back differently
        // from other errors; the hash is taken only on success.
        transferred->Mismatch = check.Mismatch;
        if (error.isEmpty())
            Hashed(target, check, transferred);
    }
    return error;
}

void TFileMover::Hashed(const QString& target, const FileActions::TCopyCheck& check, TTransferred* transferred) const
{
    // The hash made while copying is reused, which spares reading the target again.
    if (check.Hashed) {
        transferred->Hash = check.Hash;
        transferred->Verified = check.Verify;
    } else if (m_hashes) {
        // Moved by a rename: no byte was copied, the manifest still needs its hash.
        transferred->Hash = HashFile(target);
    }
}

QString TFileMover::Perform(const TMove& move, int rotation, const QString& kept, QString* leftBehind, bool* turnFailed,
                            QString* refused, TTransferred* transferred) const
{
    *turnFailed = false;
    // Turn has three endings: an error or a turned photo finishes here, while an empty text with
    // Turned false goes on to the plain transfer.
    if (Turns(rotation)) {
        bool turned = false;
        if (const QString error = Turn(move, rotation, kept, leftBehind, &turned, turnFailed, refused);
            !error.isEmpty() || turned) {
            // The host wrote new bytes: they are what the manifest lists.
            if (error.isEmpty() && transferred && m_hashes)
                transferred->Hash = HashFile(move.Target);
            return error;
        }
    }
    return Transfer(move.Source, move.Target, move.Replace, move.Same, transferred);
}

QString TFileMover::CheckTurn(const QString& source, int rotation, QString* refused) const
{
    // A refusal is no error: its reason goes to Refused and the answer stays empty, because the
    // photo can still go unturned. Any other exception becomes the answer.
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
    // Created in the target's own folder so that the last step is a rename there, and with the
    // target's ending, such as ".jpg".
    const QString temporary =
        FileActions::CreateTemporaryIn(move.TargetDir, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix, &error,
                                       m_journal.Temporaries());
    if (temporary.isEmpty())
        return error;
    // The original's bytes stay with the journal: a turn cannot be undone from the turned file.
    if (!kept.isEmpty())
        if (error = FileActions::KeepCopy(move.Source, kept); !error.isEmpty()) {
            // Without the kept original the turn could not be undone, so it is given up before the
            // host is called.
            FileActions::RemoveQuietly(temporary);
            return error;
        }
    try {
        *turned = m_turn(move.Source, temporary, rotation);
    } catch (const ETurnRefused& e) {
        *turned = false;
        // Turned stays false, so the code below drops the temporary file and Perform transfers the
        // photo as it is.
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
    // The journal hears of the target before the rename. If it cannot record it, the rename is not
    // tried and the source is still untouched.
    error = m_journal.Written(move.Target, temporary);
    if (error.isEmpty())
        error = FileActions::RenameInto(temporary, move.Target, move.Replace || move.Same);
    if (!error.isEmpty()) {
        FileActions::RemoveQuietly(temporary);
        return error;
    }
    // When source and target are one file, the rename has already replaced the original; removing
    // Source then would delete the turned photo. A removal that fails is reported through
    // LeftBehind, not as an error.
    if (m_action != TRenameAction::Copy && !move.Same && !QFile::remove(move.Source))
        *leftBehind = move.Source;  // the turned photo is in place; the original could not go
    return {};
}
