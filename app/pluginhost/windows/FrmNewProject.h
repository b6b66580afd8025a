#pragma once
// The new-project dialog: choosing a project type (New) or reviewing the bound plug-in's
// project settings before a run (Generate). The project settings forms of the plug-ins stay
// embedded in PnlOption between uses.

#include "app/pluginhost/windows/FormPanel.h"
#include "pluginapi/PlugInInterface.h"

#include <QDialog>
#include <QSet>
#include <functional>

class QListWidget;
class QPushButton;

class TFrmNewProject : public QDialog {
    Q_OBJECT
public:
    struct THost {
        std::function<QList<ITesseraPlugIn*>()> Plugins;        // loaded plug-ins, load order
        std::function<void(ITesseraPlugIn*)> LoadPluginLanguage;
        std::function<bool()> OpenProject;  // the open command; false when its file dialog was cancelled
        // The check before a run ("Vérifier"): whether the plug-in offers it, and showing its result.
        std::function<bool(ITesseraPlugIn*)> CanCheckRun;
        std::function<void()> CheckRun;
    };
    explicit TFrmNewProject(THost host, QWidget* parent = nullptr);

    // Generate mode lists Current only and keeps its settings, under GenerateTitle; New mode
    // lists every plug-in under the dialog's own title.
    void SetGenerateMode(bool generateMode, ITesseraPlugIn* current, const QString& generateTitle = {});
    bool GenerateMode() const { return m_generateMode; }
    ITesseraPlugIn* SelectedPlugin() const;
    // Embeds the plug-in's project form unless it is the one shown already.
    void ShowProjectForm(ITesseraPlugIn* plugin);
    ITesseraPlugIn* ShownPlugin() const { return m_shownPlugin; }
    void ReleaseForms() { PnlOption->ReleaseForms(); m_shownPlugin = nullptr; }

    QListWidget* LstProjets;
    TFormPanel* PnlOption;
    QPushButton* BtnNew;
    QPushButton* BtnGenerate;
    QPushButton* BtnCancel;
    QPushButton* BtnOpen;
    QPushButton* BtnCheck;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList();
    void SelectionChanged();
    void FitProjectForm(int width, int height);
    void OpenClicked();

    THost m_host;
    bool m_generateMode = false;
    ITesseraPlugIn* m_current = nullptr;
    ITesseraPlugIn* m_shownPlugin = nullptr;
    QSet<ITesseraPlugIn*> m_named;  // plug-ins listed once: their language is loaded
    QString m_newTitle;  // the title of New mode (a language file may have replaced it)
};
