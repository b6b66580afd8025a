#pragma once
// Binding a plug-in to the open project and handling the plug-in's messages, without a
// window: the same steps serve the main window and the headless run. What a window adds (its
// panels, its title, its log) arrives through the hooks of IPluginView, all empty by default.

#include "app/project/Project.h"
#include "pluginapi/PlugInInterface.h"

class IGenerationControl;
class QEvent;

// The program's side of a binding and of the plug-in's messages.
class IPluginView {
public:
    virtual ~IPluginView() = default;
    // Binding.
    virtual void ReleaseValueForm() {}                 // the old plug-in's values form is about to go
    virtual void EmbedValueForm(ITesseraPlugIn*) {}    // embed and fit the new plug-in's values form
    // A window shows the plug-in's project form; a run without one asks for no form at all.
    virtual void ShowProjectForm(ITesseraPlugIn*) {}
    virtual void LoadPluginLanguage(ITesseraPlugIn*) {}
    virtual void PluginBound() {}                      // a fresh project: title, tree unlocked
    // Messages 2025 to 2029 (2028 and 2029 update the project first).
    virtual void ValueChanged() {}
    virtual void RefreshPreview() {}
    virtual void Information(const TInformationGenerate&) {}
    virtual void CaptionsChanged() {}
    // The plug-in chosen in the new-project dialog while none is bound (nullptr: none).
    virtual ITesseraPlugIn* PendingPlugin() { return nullptr; }
};

class TPluginBinding {
public:
    TPluginBinding(TProject& project, IPluginView& view) : m_project(project), m_view(view) {}

    // Makes Plugin the type of the project, in the contract's fixed order: the old values form
    // released, the tree cleared, the forms, auxiliary plug-ins and language, the rotating copy,
    // then the limits and a recount. Recount is the plug-in's recount extension (nullptr when
    // it offers none). A null plug-in does nothing.
    void Bind(ITesseraPlugIn* plugin, IRecountControl* recount = nullptr, IGenerationControl* control = nullptr);
    bool ValueFormAttached() const { return m_valueFormAttached; }

    // Handles a plug-in message (2025 to 2029) inside the command guard; false for any other
    // event.
    bool Dispatch(QEvent* event);

private:
    TProject& m_project;
    IPluginView& m_view;
    bool m_valueFormAttached = false;
};
