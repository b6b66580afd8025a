#include "app/pluginhost/PluginManager.h"

#include <QDirIterator>
#include <QObject>

QString TPluginManager::LibrarySuffix()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("dylib");
#else
    return QStringLiteral("so");
#endif
}

void TPluginManager::LoadPlugins(const QString& folder, QWidget* hostMainWindow)
{
    // QDirIterator walks in the order the file system lists the entries, unsorted.
    QDirIterator it(folder, {QStringLiteral("*.") + LibrarySuffix()}, QDir::Files);
    while (it.hasNext())
        LoadOne(it.next(), hostMainWindow);
}

bool TPluginManager::LoadOne(const QString& path, QWidget* hostMainWindow)
{
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load())
        return false;
    TLoaded loaded;
    try {
        auto registerPlugin = reinterpret_cast<TRegisterPluginFunc>(library->resolve(MBT_REGISTER_PLUGIN_SYMBOL));
        if (registerPlugin)
            loaded.Object.reset(registerPlugin());
        if (loaded.Object) {
            loaded.Object->Initialize(nullptr, hostMainWindow, QStringLiteral("CustomPlugin"));
            loaded.Interface = loaded.Object->QueryTesseraPlugIn();
            loaded.Control = loaded.Object->QueryGenerationControl();
        }
    } catch (...) {
        loaded.Object.reset();
    }
    if (!loaded.Object) {
        library->unload();
        return false;
    }
    loaded.Library = std::move(library);
    m_loaded.push_back(std::move(loaded));
    return true;
}

void TPluginManager::UnloadAll()
{
    while (!m_loaded.empty()) {
        TLoaded first = std::move(m_loaded.front());
        m_loaded.erase(m_loaded.begin());
        first.Object.reset();
        // Qt keeps a library that other objects still reference; unload only drops our count.
        first.Library->unload();
    }
}

QList<ITesseraPlugIn*> TPluginManager::Plugins() const
{
    QList<ITesseraPlugIn*> plugins;
    for (const TLoaded& loaded : m_loaded)
        if (loaded.Interface)
            plugins << loaded.Interface;
    return plugins;
}

QString TPluginManager::FileOf(const ITesseraPlugIn* plugin) const
{
    for (const TLoaded& loaded : m_loaded)
        if (loaded.Interface == plugin)
            return loaded.Library->fileName();
    return {};
}

IGenerationControl* TPluginManager::ControlOf(const ITesseraPlugIn* plugin) const
{
    for (const TLoaded& loaded : m_loaded)
        if (plugin && loaded.Interface == plugin)
            return loaded.Control;
    return nullptr;
}
