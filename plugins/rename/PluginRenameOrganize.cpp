// The Rename and Organize plug-in library. Its plug-in object comes with the plug-in base.

#include "pluginapi/PlugInInterface.h"

extern "C" Q_DECL_EXPORT IPlugInObject* RegisterPlugin()
{
    return nullptr;
}
