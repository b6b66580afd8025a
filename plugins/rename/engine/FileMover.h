#pragma once
// Carries out one file's action: a copy, move or rename through the safe file operations, or,
// for a photo with a rotation, the host's turned copy written into a temporary file beside the
// target that then takes the target's name; the source goes only once the turned file is in
// place. Each answers an empty text on success, else the reason.

#include "plugins/rename/engine/RunSettings.h"
#include "pluginapi/PlugInInterface.h"

#include "platform/files/ContentHash.h"
#include "platform/files/FileActions.h"

#include <QString>
#include <functional>
#include <optional>

class TRunJournal;

// What a transfer left besides the file: the hash of the bytes now at the target (for the
// manifest), whether they were read back from the disk, and a copy that read back otherwise.
struct TTransferred {
    std::optional<TContentHash> Hash;
    bool Verified = false;
    bool Mismatch = false;
};

// Told a copy's descriptor and target once written, before it is read back: a test spoils it there.
using TBeforeReadBack = std::function<void(int fd, const QString& target)>;

struct TMove {
    QString Source, Target, TargetDir;
    bool Replace = false;  // an existing target is replaced
    bool Same = false;     // source and target are one file (a case-only change)
};

class TFileMover {
public:
    // Verify: copies are read back and compared; Hashes: every file that arrives at a target
    // gets its hash (a manifest lists them).
    TFileMover(TRenameAction action, TCopyFileCallback turn, TRunJournal& journal, bool verify = false, bool hashes = false,
               TBeforeReadBack beforeReadBack = {})
        : m_action(action), m_turn(std::move(turn)), m_journal(journal), m_verify(verify), m_hashes(hashes),
          m_beforeReadBack(std::move(beforeReadBack))
    {
    }

    // Whether a photo of this rotation code is written by the host's turned copy.
    bool Turns(int rotation) const { return rotation > 0 && bool(m_turn); }
    // Copies, moves or renames Source to Target as the action says.
    QString Transfer(const QString& source, const QString& target, bool replace, bool same,
                     TTransferred* transferred = nullptr) const;
    // The photo's own action: turned when it has a rotation the host writes, else transferred.
    // Kept: where the journal keeps the original of a turn. LeftBehind: a source the turn could
    // not remove once the turned photo was in place. TurnFailed: the host could not turn it
    // (the answer is then the host's reason). Refused, when given, receives the host's reason
    // when it refused the turn: the photo is then transferred unturned.
    QString Perform(const TMove& move, int rotation, const QString& kept, QString* leftBehind, bool* turnFailed,
                    QString* refused = nullptr, TTransferred* transferred = nullptr) const;
    // Whether the host can turn Source by Rotation, asked without writing anything (an empty
    // destination): empty, or the host's reason, the same a real turn would give. Refused
    // receives the host's reason when it would refuse the turn and the photo go unturned.
    QString CheckTurn(const QString& source, int rotation, QString* refused) const;

private:
    void Hashed(const QString& target, const FileActions::TCopyCheck& check, TTransferred* transferred) const;
    // False in Turned when the host wrote nothing and the file must be transferred.
    QString Turn(const TMove& move, int rotation, const QString& kept, QString* leftBehind, bool* turned,
                 bool* turnFailed, QString* refused) const;

    TRenameAction m_action;
    TCopyFileCallback m_turn;
    TRunJournal& m_journal;
    bool m_verify, m_hashes;
    TBeforeReadBack m_beforeReadBack;
};
