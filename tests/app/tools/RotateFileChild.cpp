// One rotating copy in a process of its own, so a test can watch it under valgrind's memcheck:
// rotate_file_child SOURCE DEST CODE. Exits 0 when it turned, 1 when no turn applied, 3 with
// the error's text on standard error when the turn failed.
#include "app/tools/RotateImage.h"
#include "pluginapi/PluginErrors.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        return 2;
    const TMainMessages messages;
    try {
        return RotateFile(arguments[1], arguments[2], quint8(arguments[3].toUInt()), messages) ? 0 : 1;
    } catch (const EMarrowbyError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 3;
    }
}
