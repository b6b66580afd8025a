#pragma once
// The real rename plug-in among those loaded from the program's folder, as the host finds it.

#include "app/pluginhost/PluginManager.h"

#include <QCoreApplication>
#include <cstdio>

// PlgMBTRen among Manager's plug-ins; nullptr, with a word on standard error, when not built.
inline ITesseraPlugIn* RenamePlugin(const TPluginManager& manager)
{
    for (ITesseraPlugIn* plugin : manager.Plugins())
        if (manager.FileOf(plugin).contains(QLatin1String("PlgMBTRen")))
            return plugin;
    std::fprintf(stderr, "PlgMBTRen not found in %s: build it first\n", qPrintable(QCoreApplication::applicationDirPath()));
    return nullptr;
}
