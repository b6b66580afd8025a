#pragma once
// The base of a plug-in's forms: its controls are bound by mapping lines
// "name=Component.Property" to the named values that travel between the form, the host's tree
// nodes and the project file. The form also tracks, per name, whether the selection shown
// differs (S), was changed by the user (M) or neither (N), so that applying a multiple
// selection never overwrites values that the user did not touch.

#include "platform/regional/RegionalSettings.h"
#include "pluginapi/PhotoNode.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class TPluginMarrowbyModele;

class TFormValue : public QWidget {
    Q_OBJECT
public:
    // The question asked when a value that differs across the selection is changed: a message
    // of the plug-in's registry, which the base registers.
    static inline const QString ApplyToSelectionKey = QStringLiteral("ApplyToSelection");
    static inline const QString ApplyToSelectionDefault = QStringLiteral("Tous les fichiers sélectionnés auront cette nouvelle valeur");

    explicit TFormValue(QWidget* parent = nullptr);

    // Shows Values (the merged values of the selection) in the controls.
    void SetValues(const QString& filePath, const QStringList& values);
    // The controls' values in mapping order, without the names whose selection differs and
    // that the user left alone.
    QStringList GetValues();
    // The defaults for a new node, also shown in the controls.
    QString GetDefaultValues(bool isFolder, const QString& filePath);
    // Called from the change events of mapped controls. Tells the host, and when the value
    // differed across the selection asks whether every selected file takes the new value;
    // a No throws EAbort and the value stays out of GetValues.
    void ValueChanged(QObject* sender);
    // The same for a value that no mapping line binds, named directly.
    void ValueChangedFor(const QString& name);

    void SetChildrenXml(const QString& text) { m_childrenXml = text; }
    void SetAncestorsXml(const QString& text) { m_ancestorsXml = text; }
    void SetPlugin(TPluginMarrowbyModele* plugin);
    void SetIsFolder(bool isFolder) { m_isFolder = isFolder; }
    // Floating-point values are read back under these settings (the system's by default).
    void SetRegionalSettings(const RegionalSettings& regional) { m_regional = regional; }

    bool IsFolder() const { return m_isFolder; }
    const QString& FilePath() const { return m_filePath; }
    bool IsLoading() const { return m_loading; }
    const QString& ChildrenXml() const { return m_childrenXml; }
    const QString& AncestorsXml() const { return m_ancestorsXml; }
    TPluginMarrowbyModele* Plugin() const;
    const QStringList& Mapping() const { return m_mapping; }
    // "N", "S", "M", or empty for a name never loaded nor changed.
    QString Status(const QString& name) const;

    virtual void FitToPanel(int width, int height);
    virtual void LoadValues(const QStringList& values);
    virtual void SaveValues(QStringList& values);
    virtual void FillDefaults(QStringList& values, bool isFolder, const QString& filePath);
    virtual bool RenderPreview(QImage& bitmap, const QString& filePath, bool isFolder, bool flag,
                               const TPhotoNode* node, quint8 rotation);

protected:
    QStringList& MutableMapping() { return m_mapping; }
    // Marks Name changed by the user, so that it is applied with the value it goes with.
    void MarkModified(const QString& name);
    const RegionalSettings& Regional() const { return m_regional; }
    // Routes the user's changes of Control to ValueChanged; a refused change ends there.
    // A group box stands for the radio buttons it holds.
    void WatchControl(QWidget* control);
    // The host's main window, the target of plug-in events; nullptr without a plug-in.
    QObject* HostWindow() const;

private:
    void SetStatus(const QString& name, const QString& status);

    bool m_isFolder = false;
    QString m_filePath;
    bool m_loading = false;
    QStringList m_mapping;
    QString m_childrenXml;
    QPointer<TPluginMarrowbyModele> m_plugin;
    QString m_ancestorsXml;
    QStringList m_status;
    RegionalSettings m_regional = RegionalSettings::System();
};
