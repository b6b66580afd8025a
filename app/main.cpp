// The program's entry: one application object, then either the main window (a project named
// on the command line, as a file manager passes it, is opened at start) or a run without a
// window (--generate, see app/cli), which needs no GUI at all: its application object is a
// plain one, so it talks to no display and could not make a widget if it tried.

#include "app/CheckOpen.h"
#include "app/cli/CommandLine.h"
#include "app/cli/HeadlessRun.h"
#include "app/i18n/QtTranslations.h"
#include "app/i18n/windows/LanguageManager.h"
#include "app/mainwindow/FrmPrincipal.h"
#include "platform/install/InstallLayout.h"
#include "platform/picture/Allocator.h"
#include "platform/settings/StoredSettings.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    TuneAllocatorForTurns();
    // An install check (see CheckOpen.h) opens a project as the window would, where no display
    // is: the offscreen platform, unless the user chose one.
    const bool checkOpen = argc == 3 && qstrcmp(argv[1], "--check-open") == 0;
    if (checkOpen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool windowless = !checkOpen && WantsNoWindow(argc, argv);
    // The window needs a display: without one Qt would abort with a core dump. Say so, and
    // name the ways that need none (also when a headless option was misspelt).
    if (!windowless && !checkOpen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "%s: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open.\n%s",
                     argv[0], qPrintable(HeadlessWays(QString::fromLocal8Bit(argv[0]))));
        return ExitUsage;
    }
    const std::unique_ptr<QCoreApplication> application(windowless ? new QCoreApplication(argc, argv)
                                                                   : new QApplication(argc, argv));
    QCoreApplication& app = *application;
    QCoreApplication::setOrganizationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MBT_VERSION));

    // Qt's own dialogs and buttons in the program's language.
    const QString storedLanguage = MainWindowSettings::Language.Read();
    InstallQtTranslations(app, storedLanguage);
    if (checkOpen)
        return CheckOpen(static_cast<QApplication&>(app), QString::fromLocal8Bit(argv[2]));

    int error = 0;
    const TCommandLine line = ParseCommandLine(QCoreApplication::arguments(), &error);
    if (error)
        return error;
    if (line.Headless()) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        THeadlessRun run(line, InstallLayout::PluginFolder(), out, err);
        return run.Exec();
    }
    if (windowless)
        return ExitUsage;  // a headless option without a run: the parser has said why

    TMainWindowOptions options;
    options.StartFile = line.StartFile;
    TFrmPrincipal window(options);
    // The window picks the language on a first start (or when the stored one is gone).
    if (window.Language().CurrentLanguage() != storedLanguage)
        InstallQtTranslations(app, window.Language().CurrentLanguage());
    window.show();
    return QApplication::exec();
}
