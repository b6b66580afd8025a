#pragma once
// The dialogs of a run without a window: every message goes to standard error, a yes/no
// question takes the answer given on the command line, a question offering Abort is answered
// Abort (a failing file operation stops rather than guessing), and no file is ever chosen.

#include "platform/dialogs/Dialogs.h"

#include <QTextStream>
#include <functional>

class TConsoleDialogs : public IDialogs {
public:
    TConsoleDialogs(QTextStream& err, bool yes) : m_err(err), m_yes(yes) {}

    // True once an error box was shown: the run did not go through.
    bool ErrorShown() const { return m_errorShown; }

    bool Quiet = false;                // --quiet: the errors and the questions alone
    std::function<void()> BeforeLine;  // clears what stands on the terminal's line (the progress)

    TModalResult MessageDlg(const QString& text, TMsgDlgType type, int buttons) override;
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }

private:
    QTextStream& m_err;
    bool m_yes;
    bool m_errorShown = false;
};
