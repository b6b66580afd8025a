#pragma once
// Loads every plug-in library of one folder, in the order the folder lists them, and owns the
// plug-in objects until it unloads them. A file that is not a usable plug-in library is
// skipped without a word; a plug-in library built for another contract version is skipped
// with one line on standard error; objects without the project-type interface are kept but
// offered nowhere.

#include "pluginapi/PlugInInterface.h"

#include <QLibrary>
#include <QList>
#include <memory>

class TPluginManager {
public:
    TPluginManager() = default;
    TPluginManager(const TPluginManager&) = delete;
    TPluginManager& operator=(const TPluginManager&) = delete;
    ~TPluginManager() { UnloadAll(); }

    // The platform's shared-library suffix, without the dot ("so", "dll", "dylib").
    static QString LibrarySuffix();

    // Tries every file with the library suffix in Folder; each object is initialised with
    // the host's main window.
    void LoadPlugins(const QString& folder, QObject* hostMainWindow);
    // Frees each object and then its library, first loaded first.
    void UnloadAll();

    // Loaded objects, with or without the interface.
    int ObjectCount() const { return int(m_loaded.size()); }
    // The objects that offer the project-type interface, in load order.
    QList<ITesseraPlugIn*> Plugins() const;
    // The file a plug-in came from (empty when unknown).
    QString FileOf(const ITesseraPlugIn* plugin) const;
    // The plug-in's recount extension (nullptr when it offers none or is unknown).
    IRecountControl* RecountControlOf(const ITesseraPlugIn* plugin) const;
    // The run-control extension of a plug-in's object (nullptr when it offers none).
    IGenerationControl* ControlOf(const ITesseraPlugIn* plugin) const;
    // The tree's plan extension of a plug-in's object (nullptr when it offers none).
    INodePlanControl* NodePlanOf(const ITesseraPlugIn* plugin) const;

private:
    struct TLoaded {
        std::unique_ptr<QLibrary> Library;
        std::unique_ptr<IPlugInObject> Object;
        ITesseraPlugIn* Interface = nullptr;
        IRecountControl* Recount = nullptr;
        IGenerationControl* Control = nullptr;
        INodePlanControl* NodePlan = nullptr;
    };
    bool LoadOne(const QString& path, QObject* hostMainWindow);
    static bool HasOurContractVersion(QLibrary& library);
    const TLoaded* Find(const ITesseraPlugIn* plugin) const;

    std::vector<TLoaded> m_loaded;
};
