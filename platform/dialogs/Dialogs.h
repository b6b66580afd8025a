#pragma once
// The one seam through which every question, notice and file dialog passes, so that tests
// can script the answers and never block on a modal window.
//
// Each deliverable reaches the seam through Dialogs(). The program publishes its instance on
// its main window (PublishDialogs) and a plug-in adopts it when it is initialised
// (AdoptDialogs), so one script answers the questions of both. The seam needs no widget, so
// window-free code asks through it too; the real dialogs are in ui/dialogs.

#include <QString>
#include <QStringList>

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
    // A summary over a list (an undo's result, a plan's problems): the real boxes show the list
    // in a scrollable area whose text can be copied or saved. Dialogs without such a box are
    // asked the one text, the summary and then each line.
    virtual TModalResult ListDlg(const QString& summary, const QStringList& lines, TMsgDlgType type, int buttons);
};

// The seam in use: the one set by SetDialogs, else the real dialogs, else none: where no window
// installed real dialogs, every question is answered as closed without a choice (mrNone, an
// empty name) and logged, since nobody could see it.
IDialogs& Dialogs();
// nullptr goes back to the real dialogs. The caller keeps ownership.
void SetDialogs(IDialogs* dialogs);
// The real dialogs are widgets, which this seam does not know: the program's window and a
// plug-in install them (ui/dialogs, UseQtDialogs) so that window-free code can ask through here.
void SetRealDialogs(IDialogs* dialogs);

// Shares this module's seam with a plug-in through the host's main window, and takes it up.
void PublishDialogs(QObject* hostMainWindow);
void AdoptDialogs(const QObject* hostMainWindow);
