#include "app/pluginhost/PluginManager.h"

#include <QDir>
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

void TPluginManager::LoadPlugins(const QString& folder, QObject* hostMainWindow)
{
    // QDirIterator walks in the order the file system lists the entries, unsorted.
    QDirIterator it(folder, {QStringLiteral("*.") + LibrarySuffix()}, QDir::Files);
    while (it.hasNext())
        LoadOne(it.next(), hostMainWindow);
}

bool TPluginManager::LoadOne(const QString& path, QObject* hostMainWindow)
{
    auto library = std::make_unique<QLibrary>(path);
    // A plug-in's literal strings and meta-objects end up in Qt's process-wide caches (settings,
    // the type registry): its code must stay mapped for the life of the process.
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load())
        return false;
    TLoaded loaded;
    try {
        // The version is checked before any call through the object: an older contract's
        // slots would not be the ones this program calls.
        auto registerPlugin = reinterpret_cast<TRegisterPluginFunc>(library->resolve(MBT_REGISTER_PLUGIN_SYMBOL));
        if (registerPlugin && HasOurContractVersion(*library))
            loaded.Object.reset(registerPlugin());
        if (loaded.Object) {
            loaded.Object->Initialize(nullptr, hostMainWindow, QStringLiteral("CustomPlugin"));
            loaded.Interface = loaded.Object->QueryTesseraPlugIn();
            loaded.Recount = loaded.Object->QueryRecountControl();
            loaded.Control = loaded.Object->QueryGenerationControl();
            loaded.NodePlan = loaded.Object->QueryNodePlanControl();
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

bool TPluginManager::HasOurContractVersion(QLibrary& library)
{
    // Libraries from before the version export are of the first contract.
    const auto versionOf = reinterpret_cast<TPlugInVersionFunc>(library.resolve(MBT_PLUGIN_VERSION_SYMBOL));
    const int version = versionOf ? versionOf() : 1;
    if (version == TesseraPlugInVersion)
        return true;
    qWarning("%s: plug-in contract version %d, this program needs version %d; not loaded",
             qUtf8Printable(QDir::toNativeSeparators(library.fileName())), version, TesseraPlugInVersion);
    return false;
}

void TPluginManager::UnloadAll()
{
    while (!m_loaded.empty()) {
        TLoaded first = std::move(m_loaded.front());
        m_loaded.erase(m_loaded.begin());
        first.Object.reset();
        // Only drops our reference: the library stays mapped (see LoadOne).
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

const TPluginManager::TLoaded* TPluginManager::Find(const ITesseraPlugIn* plugin) const
{
    for (const TLoaded& loaded : m_loaded)
        if (plugin && loaded.Interface == plugin)
            return &loaded;
    return nullptr;
}

QString TPluginManager::FileOf(const ITesseraPlugIn* plugin) const
{
    const TLoaded* loaded = Find(plugin);
    return loaded ? loaded->Library->fileName() : QString();
}

IRecountControl* TPluginManager::RecountControlOf(const ITesseraPlugIn* plugin) const
{
    const TLoaded* loaded = Find(plugin);
    return loaded ? loaded->Recount : nullptr;
}

IGenerationControl* TPluginManager::ControlOf(const ITesseraPlugIn* plugin) const
{
    const TLoaded* loaded = Find(plugin);
    return loaded ? loaded->Control : nullptr;
}

INodePlanControl* TPluginManager::NodePlanOf(const ITesseraPlugIn* plugin) const
{
    const TLoaded* loaded = Find(plugin);
    return loaded ? loaded->NodePlan : nullptr;
}
