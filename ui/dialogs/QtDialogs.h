#pragma once
// The real dialogs behind the Dialogs() seam: Qt's message boxes and file dialogs.

#include "platform/dialogs/Dialogs.h"
#include "ui/dialogs/MessageText.h"

#include <QHash>
#include <functional>

class QDialog;

// Titles and button captions come from Captions (keys MsgDlgWarning, MsgDlgError,
// MsgDlgInformation, MsgDlgConfirm, MsgDlgYes, MsgDlgNo, MsgDlgOK, MsgDlgCancel, MsgDlgAbort,
// MsgDlgRetry, MsgDlgIgnore, and the long message's MsgDlgCopy, MsgDlgSave, MsgDlgSaveTitle,
// MsgDlgTextFiles, MsgDlgSaveFailed), French by default. A long message comes up in a
// TDetailsBox (SplitMessage), every other in Qt's message box.
class TQtDialogs : public IDialogs {
public:
    TQtDialogs();
    QHash<QString, QString> Captions;
    // How a box is shown: exec by default; tests look at the box and answer it instead.
    std::function<void(QDialog&)> Show;

    TModalResult MessageDlg(const QString& text, TMsgDlgType type, int buttons) override;
    QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
    QString ExistingDirectory(QWidget* parent, const QString& title, const QString& folder) override;
    // Always the long message's box, whatever the list's length.
    TModalResult ListDlg(const QString& summary, const QStringList& lines, TMsgDlgType type, int buttons) override;

private:
    TModalResult DetailsDlg(const TMessageText& text, TMsgDlgType type, int buttons);
};

// Makes this module's one TQtDialogs the seam's real dialogs (SetRealDialogs).
void UseQtDialogs();
