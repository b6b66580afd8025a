#pragma once
// The real dialogs behind the Dialogs() seam: Qt's message boxes and file dialogs.

#include "platform/dialogs/Dialogs.h"

#include <QHash>

// Titles and button captions come from Captions (keys MsgDlgWarning, MsgDlgError,
// MsgDlgInformation, MsgDlgConfirm, MsgDlgYes, MsgDlgNo, MsgDlgOK, MsgDlgCancel, MsgDlgAbort,
// MsgDlgRetry, MsgDlgIgnore), French by default.
class TQtDialogs : public IDialogs {
public:
    TQtDialogs();
    QHash<QString, QString> Captions;

    TModalResult MessageDlg(const QString& text, TMsgDlgType type, int buttons) override;
    QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
    QString ExistingDirectory(QWidget* parent, const QString& title, const QString& folder) override;
};

// Makes this module's one TQtDialogs the seam's real dialogs (SetRealDialogs).
void UseQtDialogs();
