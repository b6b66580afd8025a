#include "app/pluginhost/PluginBinding.h"
#include "app/pluginhost/CommandGuard.h"
#include "app/tools/RotateImage.h"
#include "pluginapi/PluginEvents.h"

void TPluginBinding::Bind(ITesseraPlugIn* plugin, IRecountControl* recount, IGenerationControl* control)
{
    if (!plugin)
        return;
    if (ITesseraPlugIn* old = m_project.Plugin(); old && m_valueFormAttached && old->GetValueForm()) {
        m_view.ReleaseValueForm();
        old->ReleaseValueForm();
    }
    m_valueFormAttached = false;
    m_project.AttachPlugin(plugin, recount, control);  // also clears the tree
    m_view.EmbedValueForm(plugin);
    m_view.ShowProjectForm(plugin);  // the settings read from a file show before a run
    plugin->LoadAuxiliaryPlugins();
    m_view.LoadPluginLanguage(plugin);
    m_valueFormAttached = true;
    m_view.PluginBound();
    // The rotating copy: a photo with a rotation is written turned; false lets the plug-in copy.
    // Its error texts are copied now, in the language applied: a run may call it on another thread.
    plugin->SetCopyCallback([messages = m_project.Messages()](const QString& source, const QString& dest, int rotation) {
        return RotateFile(source, dest, quint8(rotation), messages);
    });
    m_project.RefreshSpaceLimits();
    m_project.RecountProject();
}

bool TPluginBinding::Dispatch(QEvent* event)
{
    const int type = int(event->type());
    if (type < WM_PLUGINVALUECHANGED || type > WM_PLUGINCAPTIONSCHANGED)
        return false;
    const auto& message = static_cast<const TPluginEvent&>(*event);
    RunGuarded([&] {
        switch (message.Message()) {
        case WM_PLUGINVALUECHANGED:
            m_view.ValueChanged();
            break;
        case WM_PLUGINREFRESHPREVIEW:
            m_view.RefreshPreview();
            break;
        case WM_PLUGININFORMATION:
            if (message.Information)
                m_view.Information(*message.Information);
            break;
        case WM_PLUGINLIMITSCHANGED: {
            ITesseraPlugIn* plugin = m_project.Plugin();
            if (!plugin)
                plugin = m_view.PendingPlugin();
            if (plugin)
                plugin->GetSpaceLimits(m_project.FixedSize, m_project.WarningSize, m_project.MaximumSize);
            m_project.InvalidateAllSizes();
            m_project.RecountProject();
                    break;
        }
        case WM_PLUGINCAPTIONSCHANGED:
            if (TPhotoNode* root = m_project.ProjectRoot()) {
                TProject::ClearCaptions(root);
                m_view.CaptionsChanged();
            }
            break;
        }
    });
    return true;
}
