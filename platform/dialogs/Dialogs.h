#pragma once
// The one seam through which every question, notice and file dialog passes, so that tests
// can script the answers and never block on a modal window.
//
// Each deliverable reaches the seam through Dialogs(). The program publishes its instance on
// its main window (PublishDialogs) and a plug-in adopts it when it is initialised
// (AdoptDialogs), so one script answers the questions of both.

#include <QHash>
#include <QString>

class QObject;
class QWidget;

enum class TMsgDlgType { Warning, Error, Information, Confirmation };

// Buttons, combinable.
enum TMsgDlgButton : int {
    mbYes = 0x01, mbNo = 0x02, mbOK = 0x04, mbCancel = 0x08, mbAbort = 0x10, mbRetry = 0x20, mbIgnore = 0x40
};

// What a dialog answered; mrNone when it was closed without a choice.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual TModalResult MessageDlg(const QString& text, TMsgDlgType type, int buttons) = 0;
    // Each answers an empty text when the user cancels.
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString ExistingDirectory(QWidget* parent, const QString& title, const QString& folder) = 0;
};

// The real dialogs. Titles and button captions come from Captions (keys MsgDlgWarning,
// MsgDlgError, MsgDlgInformation, MsgDlgConfirm, MsgDlgYes, MsgDlgNo, MsgDlgOK,
// MsgDlgCancel, MsgDlgAbort, MsgDlgRetry, MsgDlgIgnore), French by default.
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

// The seam in use: the one set by SetDialogs, else a TQtDialogs of this module.
IDialogs& Dialogs();
// nullptr goes back to the real dialogs. The caller keeps ownership.
void SetDialogs(IDialogs* dialogs);

// Shares this module's seam with a plug-in through the host's main window, and takes it up.
void PublishDialogs(QObject* hostMainWindow);
void AdoptDialogs(const QObject* hostMainWindow);
