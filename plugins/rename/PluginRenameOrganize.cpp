#include "plugins/rename/PluginRenameOrganize.h"
#include "plugins/rename/FrmRenameNewProject.h"
#include "plugins/rename/RenameMessages.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/translator/MessageRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QStorageInfo>

namespace {

// The volume of a path that may not exist yet: that of its nearest existing ancestor.
QStorageInfo VolumeOf(const QString& path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
    return QStorageInfo(existing);
}

} // namespace

TPluginRenameOrganize::TPluginRenameOrganize() : TPluginMarrowbyModele(QStringLiteral("PluginRenameOrganize"))
{
    // The texts are needed before the first language file is applied (the plug-in's name).
    RegisterRenameMessages(Variables());
}

QString TPluginRenameOrganize::GetPluginName() { return Variables().Text(QStringLiteral("NomPlugin")); }

bool TPluginRenameOrganize::IsSupportedFile(const QString& filePath)
{
    // Whole extensions only: a part of one (".JP", ".G") is no picture type.
    static const QStringList Supported = {QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("BMP"),
                                          QStringLiteral("PCX"), QStringLiteral("WMF"),  QStringLiteral("TGA"),
                                          QStringLiteral("GIF")};
    const QString name = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && Supported.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

QString TPluginRenameOrganize::TemplatesFolder() const { return MaskTemplates::TemplatesFolder(DataFolder()); }

TFrmRenameNewProject* TPluginRenameOrganize::RenameProjectForm()
{
    return static_cast<TFrmRenameNewProject*>(m_projectForm.data());
}

QWidget* TPluginRenameOrganize::GetProjectForm()
{
    if (!m_projectForm)
        m_projectForm = new TFrmRenameNewProject(TemplatesFolder(), Variables().Text(QStringLiteral("FormatDefaultLabel")),
                                                 Variables().Text(QStringLiteral("FormatNoneLabel")));
    m_projectForm->SetPlugin(this);
    return m_projectForm;
}

QWidget* TPluginRenameOrganize::GetValueForm()
{
    // Until the per-photo panel exists, a plain value form that maps no control: nodes get
    // no values of their own and applying a selection changes nothing.
    if (!m_valueForm) {
        m_valueForm = new TFormValue;
        m_valueForm->setObjectName(QStringLiteral("FrmPictureParameter"));
    }
    m_valueForm->SetPlugin(this);
    return m_valueForm;
}

void TPluginRenameOrganize::LoadLanguage(const QString& folder, const QString& language)
{
    RegisterRenameMessages(Variables());
    TPluginMarrowbyModele::LoadLanguage(folder, language);
    // The project form is made before the host loads the language: its fixed mask entries
    // take the new texts now.
    if (TFrmRenameNewProject* form = RenameProjectForm())
        form->SetMaskLabels(Variables().Text(QStringLiteral("FormatDefaultLabel")),
                            Variables().Text(QStringLiteral("FormatNoneLabel")));
}

QString TPluginRenameOrganize::GetRootCaption()
{
    TFrmRenameNewProject* form = RenameProjectForm();
    if (form && (form->BtrCopy->isChecked() || form->BtrMove->isChecked())) {
        const QString key = form->BtrCopy->isChecked() ? QStringLiteral("RootNameCopy") : QStringLiteral("RootNameMove");
        return Variables().Text(key).replace(QLatin1String("%s"), form->EdtDirectory->text());
    }
    return Variables().Text(QStringLiteral("RootNameRename"));
}

void TPluginRenameOrganize::GetSpaceLimits(qint64& fixedSize, qint64& warningSize, qint64& maximumSize)
{
    fixedSize = warningSize = maximumSize = 0;
    TFrmRenameNewProject* form = RenameProjectForm();
    if (!form || form->BtrRename->isChecked())
        return;
    const QString directory = form->EdtDirectory->text().trimmed();
    if (directory.isEmpty() || QDir::isRelativePath(directory))
        return;
    // A path on no known volume means no limit, not a negative size.
    const QStorageInfo volume = VolumeOf(directory);
    if (!volume.isValid() || !volume.isReady())
        return;
    warningSize = maximumSize = volume.bytesAvailable();
}

void TPluginRenameOrganize::GetNodeSize(const QString& filePath, const QString&, const QString&, bool isFolder,
                                        TNodeSize& size)
{
    // Only photos count as photos: the gauge under the tree says "3 Photos", not "5".
    size.Count = isFolder ? 0 : 1;
    size.Bytes = SizeOnDisk(filePath);
}
