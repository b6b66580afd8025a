/*
 * Turns a rename mask into an XML document and back, and keeps each mask as a file named after it
 * in a folder. Writing goes from BuildDocument to Xml::SaveFile at a path that MaskFilePath has
 * checked; deletion goes through the same check. Reading starts from a loaded document:
 * IsMaskDocument tells whether it is a mask, then ReadDocument fills the template, with MatchVars
 * placing the saved variables on the rows of EmptyVars. No state is kept between calls.
 */
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace MaskTemplates {

QString TemplatesFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Plugins/REN/Templates"));
}

TMaskFolders Folders(const QString& dataFolder)
{
    // Neither folder is created here; WriteMask makes its own when it saves.
    return {TemplatesFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)), TemplatesFolder(dataFolder)};
}

QList<TMaskVar> EmptyVars()
{
    QList<TMaskVar> vars;
    // Codes count from 1, so the rows run VAR1, VAR2 and so on, in the order MatchVars relies on.
    for (int i = 1; i <= MaskVarCount; ++i)
        vars.append({QStringLiteral("VAR%1").arg(i), QString(), QString()});
    return vars;
}

std::unique_ptr<TXmlElement> BuildDocument(const TMaskTemplate& mask)
{
    auto root = std::make_unique<TXmlElement>(QStringLiteral("Formula"));
    root->AddAttribute(QStringLiteral("FileType"), FileType);
    root->AddChild(QStringLiteral("Name"))->Text = mask.Name;
    TXmlElement* comments = root->AddChild(QStringLiteral("Comments"));
    for (const QString& line : mask.Comments)
        comments->AddChild(QStringLiteral("Comment"))->AddAttribute(QStringLiteral("Line"), line);
    root->AddChild(QStringLiteral("Formula"))->Text = mask.Formula;
    TXmlElement* vars = root->AddChild(QStringLiteral("Vars"));
    for (const TMaskVar& var : mask.Vars) {
        // A variable without a name is not saved; reading restores its row blank, so its default
        // value is lost.
        if (var.Name.isEmpty())
            continue;
        TXmlElement* v = vars->AddChild(QStringLiteral("Var"));
        v->AddAttribute(QStringLiteral("Code"), var.Code);
        v->AddAttribute(QStringLiteral("Name"), var.Name);
        v->AddAttribute(QStringLiteral("DefaultValue"), var.DefaultValue);
    }
    return root;
}

bool IsMaskDocument(const TXmlElement& root, QString* error)
{
    QString why;
    if (!root.HasChildren() || root.Attribute(QStringLiteral("FileType")) != FileType)
        why = QStringLiteral("File type not ok!");
    else if (!root.FindChild(QStringLiteral("Name")))
        why = QStringLiteral("Property name not found");
    // Error is also set on success, to an empty text, so a message from an earlier call does not
    // linger.
    if (error)
        *error = why;
    return why.isEmpty();
}

TMaskTemplate ReadDocument(const TXmlElement& root)
{
    TMaskTemplate mask;
    if (const TXmlElement* name = root.FindChild(QStringLiteral("Name")))
        mask.Name = name->Text;
    if (const TXmlElement* formula = root.FindChild(QStringLiteral("Formula")))
        mask.Formula = formula->Text;
    if (const TXmlElement* comments = root.FindChild(QStringLiteral("Comments")))
        for (int i = 0; i < comments->ChildCount(); ++i)
            mask.Comments.append(comments->Child(i)->Attribute(QStringLiteral("Line")));
    // The rows exist before matching, so a mask without Vars still gets the full set of blank
    // ones.
    mask.Vars = EmptyVars();
    if (const TXmlElement* vars = root.FindChild(QStringLiteral("Vars")))
        MatchVars(*vars, mask.Vars);
    return mask;
}

void MatchVars(const TXmlElement& vars, QList<TMaskVar>& rows)
{
    // A child whose code matches no later row stops all further matching.
    int position = 0;
    for (TMaskVar& row : rows) {
        if (position >= vars.ChildCount())
            break;
        const TXmlElement* child = vars.Child(position);
        // Rows and children advance together, so children must follow row order. With VAR1 then
        // VAR3, row VAR2 stays blank and VAR3 is filled; with VAR3 then VAR1, only VAR3 is filled,
        // as no row is left for VAR1.
        if (child->Attribute(QStringLiteral("Code")) == row.Code) {
            row.Name = child->Attribute(QStringLiteral("Name"));
            row.DefaultValue = child->Attribute(QStringLiteral("DefaultValue"));
            ++position;
        }
    }
}

QString MaskFilePath(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        throw EMarrowbyError(QStringLiteral("Le nom du masque ne peut pas être vide"));
    // The name becomes a file name as it stands: a separator would lead out of the folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        throw EMarrowbyError(
            QStringLiteral("Le nom du masque \"%1\" ne peut pas contenir de séparateur de chemin").arg(name));
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".xml"));
    // Both sides are made absolute, so a relative folder compares correctly.
    if (QFileInfo(path).absolutePath() != QDir(folder).absolutePath())
        throw EMarrowbyError(QStringLiteral("Le nom du masque \"%1\" n'est pas un nom de fichier valide").arg(name));
    return path;
}

void WriteMask(const QString& folder, const TMaskTemplate& mask)
{
    // Checked before the folder is made, so a refused name leaves nothing on disk.
    const QString path = MaskFilePath(folder, mask.Name);
    if (!QDir().mkpath(folder))
        throw EMarrowbyError(QStringLiteral("Impossible de créer le dossier \"%1\"").arg(folder));
    Xml::SaveFile(path, *BuildDocument(mask));
}

bool DeleteMask(const QString& folder, const QString& name)
{
    const QString path = MaskFilePath(folder, name);
    // False means no such file or a failed removal; an invalid name throws instead.
    return QFileInfo(path).isFile() && QFile::remove(path);
}

} // namespace MaskTemplates
