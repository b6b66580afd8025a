// The Rename and Organize plug-in library. Its exports: the contract version it was built
// with, and a new plug-in object for the host.

#include "plugins/rename/PluginRenameOrganize.h"

#include <typeinfo>

// The exception family's type information is defined in this file rather than in the static
// libraries (whose symbols stay private to the library), so it is exported and binds to the
// program's: the program matches the plug-in's exceptions by type identity.
[[gnu::used]] static const std::type_info* const SharedErrorTypes[] = {&typeid(EMarrowbyError), &typeid(ETurnRefused),
                                                                  &typeid(EAbort)};

extern "C" Q_DECL_EXPORT int GetTesseraPlugInVersion()
{
    return TesseraPlugInVersion;
}

extern "C" Q_DECL_EXPORT IPlugInObject* RegisterPlugin()
{
    return new TPluginRenameOrganize;
}
