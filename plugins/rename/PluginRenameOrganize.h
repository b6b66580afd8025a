#pragma once
// The Rename and Organize plug-in: gives every photo of a project a new name from a mask and
// copies, moves or renames the photos. This is its shell: identity, project settings form,
// size limits and node sizes. The run itself is the base's placeholder for now.

#include "pluginbase/PluginMarrowbyModele.h"

class TFrmRenameNewProject;

class TPluginRenameOrganize : public TPluginMarrowbyModele {
    Q_OBJECT
public:
    TPluginRenameOrganize();

    QString GetFileType() override { return QStringLiteral("MarrowbyTools-Rename"); }
    QString GetPluginName() override;
    QString GetProjectTypeName() override { return QStringLiteral("Marrowby Renamer"); }
    QString GetFileExtension() override { return QStringLiteral("mrn"); }
    QString GetPluginCode() override { return QStringLiteral("REN"); }
    bool IsSupportedFile(const QString& filePath) override;

    QWidget* GetProjectForm() override;
    QWidget* GetValueForm() override;
    void LoadLanguage(const QString& folder, const QString& language) override;
    QString GetRootCaption() override;
    void GetSpaceLimits(qint64& fixedSize, qint64& warningSize, qint64& maximumSize) override;
    void GetNodeSize(const QString& filePath, const QString& values, const QString& childrenXml, bool isFolder,
                     TNodeSize& size) override;

    QString TemplatesFolder() const;

private:
    TFrmRenameNewProject* RenameProjectForm();
};
