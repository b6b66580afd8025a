// The Rename and Organize plug-in library. Its exports: the contract version it was built
// with, and a new plug-in object for the host.

#include "plugins/rename/PluginRenameOrganize.h"

extern "C" Q_DECL_EXPORT int GetTesseraPlugInVersion()
{
    return TesseraPlugInVersion;
}

extern "C" Q_DECL_EXPORT IPlugInObject* RegisterPlugin()
{
    return new TPluginRenameOrganize;
}
