/*
 * Opens one project in a main window kept off the screen and turns what happened into an exit
 * status. Questions go to TReportingDialogs, modal dialogs are rejected by the ShowModal hook, and
 * a timer polls the window until its start-up is over, then prints the result and quits the event
 * loop. The dialogs must be installed before the window is built and removed only after the inner
 * scope has destroyed it.
 */
#include "app/CheckOpen.h"
#include "app/mainwindow/FrmPrincipal.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/install/InstallLayout.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

namespace {

void Report(const QString& line) { std::fprintf(stdout, "%s\n", qPrintable(line)); }

// Every question is printed and answered with its most cautious button.
class TReportingDialogs : public IDialogs {
public:
    TModalResult MessageDlg(const QString& text, TMsgDlgType, int buttons) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        // Cancel is tried before No, and No before Abort: Yes/No/Cancel gives mrCancel, Yes/No
        // gives mrNo. A box offering none of the three gives mrOk.
        if (buttons & mbCancel)
            return mrCancel;
        if (buttons & mbNo)
            return mrNo;
        return buttons & mbAbort ? mrAbort : mrOk;
    }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
};

} // namespace

int CheckOpen(QApplication& app, const QString& projectFile)
{
    TReportingDialogs dialogs;
    SetDialogs(&dialogs);
    TMainWindowOptions options;
    options.SplashMilliseconds = 0;
    options.StartFile = projectFile;
    options.ShowModal = [](QDialog& dialog) {
        std::fprintf(stderr, "window %s not shown\n", qPrintable(dialog.objectName()));
        return int(QDialog::Rejected);
    };
    Report(QStringLiteral("Plug-ins: ") + InstallLayout::PluginFolder());
    Report(QStringLiteral("Data: ") + InstallLayout::DataFolder());

    // Stays 1 unless the timer finds both a plug-in and a file name, so an event loop that ends
    // for another reason also counts as a failure.
    int status = 1;
    {
        TFrmPrincipal window(options);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();  // loads the plug-ins and runs the start-up sequence
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            // A tick during start-up does nothing and the next one, 20 ms later, asks again. Once
            // start-up is over the timer stops first, so the result is printed once.
            if (!window.SplashDone())
                return;
            poll.stop();
            const QString opened = window.ProjectFile().CurrentFileName;
            if (window.CurrentPlugin() && !opened.isEmpty()) {
                Report(QStringLiteral("Project: %1 (%2)").arg(opened, window.CurrentPlugin()->GetProjectTypeName()));
                status = 0;
            } else {
                Report(QStringLiteral("Project not opened: ") + QFileInfo(projectFile).absoluteFilePath());
            }
            app.quit();
        });
        poll.start(20);
        app.exec();
    }
    SetDialogs(nullptr);
    return status;
}
