// The program's entry: one application object, the main window, the event loop. A project
// file named on the command line (as a file manager passes it) is opened at start in place
// of the new-project dialog.

#include "app/mainwindow/FrmPrincipal.h"
#include "platform/picture/Allocator.h"

#include <QApplication>

int main(int argc, char** argv)
{
    TuneAllocatorForTurns();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationName(QStringLiteral("MarrowbyTools"));

    TMainWindowOptions options;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        options.StartFile = arguments.at(1);
    TFrmPrincipal window(options);
    window.show();
    return app.exec();
}
