// The program's entry: one application object, the main window, the event loop. A project
// file named on the command line (as a file manager passes it) is opened at start in place
// of the new-project dialog.

#include "app/CheckOpen.h"
#include "app/i18n/QtTranslations.h"
#include "app/mainwindow/FrmPrincipal.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char** argv)
{
    // An install check runs without a display (see CheckOpen.h).
    const bool checkOpen = argc == 3 && qstrcmp(argv[1], "--check-open") == 0;
    if (checkOpen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationName(QStringLiteral("MarrowbyTools"));

    // Qt's own dialogs and buttons in the program's language.
    InstallQtTranslations(app, QSettings().value(QStringLiteral("language")).toString());

    if (checkOpen)
        return CheckOpen(app, QString::fromLocal8Bit(argv[2]));

    TMainWindowOptions options;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        options.StartFile = arguments.at(1);
    TFrmPrincipal window(options);
    window.show();
    return app.exec();
}
