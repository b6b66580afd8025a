#pragma once
// Where the program finds its plug-in libraries and its data tree (languages, templates, the
// sample photo). In the build folder both stand beside the program (bin/PlgMBTRen.so,
// bin/data/); installed, they stand in the usual places relative to it
// (bin/../lib/marrowbytools/ and bin/../share/marrowbytools/). Both deliverables use it, so the
// plug-in finds its data wherever the program found it.

#include <QString>

namespace InstallLayout {

// For the running program (QCoreApplication::applicationDirPath()).
QString PluginFolder();
QString DataFolder();

// For a program standing in ProgramFolder.
// Plug-ins: the installed folder when it exists, else the program's own folder.
QString PluginFolder(const QString& programFolder);
// Data: data/ beside the program when it exists, else the installed folder when it exists,
// else data/ beside the program (where a message about a missing file will point).
QString DataFolder(const QString& programFolder);

} // namespace InstallLayout
