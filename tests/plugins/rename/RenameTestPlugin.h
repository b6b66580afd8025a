#pragma once
// The rename plug-in with its data folder (language files, mask templates) in a test's folder.

#include "plugins/rename/FrmRenameNewProject.h"
#include "plugins/rename/PluginRenameOrganize.h"

class TTestRenamePlugin : public TPluginRenameOrganize {
public:
    explicit TTestRenamePlugin(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}
    TFrmRenameNewProject* Form() { return static_cast<TFrmRenameNewProject*>(GetProjectForm()); }

protected:
    QString DataFolder() const override { return m_dataFolder; }

private:
    QString m_dataFolder;
};
