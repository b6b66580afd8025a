// The program's entry: one application object, the main window, the event loop.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationName(QStringLiteral("MarrowbyTools"));
    QApplication::setApplicationDisplayName(QStringLiteral("MarrowbyTools"));

    QMainWindow window;
    window.setObjectName(QStringLiteral("FrmPrincipal"));
    window.setCentralWidget(new QLabel(QStringLiteral("MarrowbyTools")));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
