// The Rename and Organize plug-in library. Its one export hands the host a new plug-in object.

#include "plugins/rename/PluginRenameOrganize.h"

extern "C" Q_DECL_EXPORT IPlugInObject* RegisterPlugin()
{
    return new TPluginRenameOrganize;
}
