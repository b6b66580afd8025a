// The program's entry: one application object, then either the main window (a project named
// on the command line, as a file manager passes it, is opened at start) or a run without a
// window (--generate, see app/cli), which needs no GUI at all: its application object is a
// plain one, so it talks to no display and could not make a widget if it tried.

#include "app/CheckOpen.h"
#include "app/cli/CommandLine.h"
#include "app/cli/HeadlessRun.h"
#include "app/cli/InboxWatch.h"
#include "app/i18n/HeadlessLanguage.h"
#include "app/i18n/QtTranslations.h"
#include "app/i18n/windows/LanguageManager.h"
#include "app/mainwindow/FrmPrincipal.h"
#include "platform/install/InstallLayout.h"
#include "platform/picture/Allocator.h"
#include "platform/settings/StoredSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <memory>
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Qt warns on every start where XDG_RUNTIME_DIR is not set (cron, ssh, containers), then uses
// a folder of its own choice: the same private folder, set before Qt looks, says nothing.
void PrivateRuntimeFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(::getuid());
    ::mkdir(folder.constData(), 0700);
    struct stat facts {};
    // Only a folder of this user that nobody else may enter, as the XDG rules want.
    if (::lstat(folder.constData(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == ::getuid()
        && (facts.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", folder);
#endif
}

} // namespace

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
    const bool noDisplay = !windowless && !checkOpen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool console = windowless || noDisplay;
    PrivateRuntimeFolder();
    const std::unique_ptr<QCoreApplication> application(console ? new QCoreApplication(argc, argv)
                                                                : new QApplication(argc, argv));
    QCoreApplication& app = *application;
    QCoreApplication::setOrganizationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MBT_VERSION));

    // Qt's own dialogs and buttons in the program's language; without a window, where no
    // window picks one, Qt's words and the program's messages in one language.
    const QString storedLanguage = MainWindowSettings::Language.Read();
    const QString languageFolder = InstallLayout::DataFolder() + QStringLiteral("/Languages");
    const QString language = console ? HeadlessLanguage(storedLanguage, languageFolder) : storedLanguage;
    InstallQtTranslations(app, language);
    TMainMessages messages;
    if (console)
        ApplyLanguageMessages(messages, languageFolder + QLatin1Char('/') + language + QStringLiteral(".lng"));
    if (noDisplay) {
        std::fprintf(stderr, "%s\n%s", qPrintable(FormatMessage(messages.CliNoDisplay, {QString::fromLocal8Bit(argv[0])})),
                     qPrintable(HeadlessWays(messages, QString::fromLocal8Bit(argv[0]))));
        return ExitUsage;
    }
    if (checkOpen)
        return CheckOpen(static_cast<QApplication&>(app), QString::fromLocal8Bit(argv[2]));

    int error = 0;
    const TCommandLine line = ParseCommandLine(QCoreApplication::arguments(), messages, &error);
    if (error)
        return error;
    if (line.Headless()) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        THeadlessLanguage texts{messages, languageFolder, language, LocaleOfLanguage(language)};
        if (line.Watch)
            return TInboxWatch(line, InstallLayout::PluginFolder(), out, err, std::move(texts)).Exec();
        return THeadlessRun(line, InstallLayout::PluginFolder(), out, err, std::move(texts)).Exec();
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
