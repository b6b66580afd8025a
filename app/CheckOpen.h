#pragma once
// `MarrowbyTools --check-open PROJECT`: starts the program as it starts for a project named on
// the command line, without showing a window or asking anything, prints where it found its
// plug-ins and data and what it opened, and quits: 0 when the project opened. It lets an
// install or a package be checked on a machine without a display.

#include <QString>

class QApplication;

int CheckOpen(QApplication& app, const QString& projectFile);
