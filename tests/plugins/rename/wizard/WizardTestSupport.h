/*
 * Gives rename tests a base fixture that puts masks on disk first and hands their folder to a list
 * afterwards. A test adds its masks, fills the list, and only then looks up rows by name, since
 * adding a mask writes to the folder but does not touch the list.
 */
#pragma once
// Masks in a test's own templates folder, the plug-in's messages, and scripted dialogs.

#include "platform/messages/MessageRegistry.h"
#include "plugins/rename/messages/RenameMessages.h"
#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "tests/pluginbase/PluginTestSupport.h"
#include "tests/support/TestSupport.h"

class WizardFixture : public TempDirTest {
protected:
    // The base class is built before the members, so its temporary folder already exists when this
    // path is derived from it.
    QString folder = MaskTemplates::TemplatesFolder(tempDir.path());
    TMessageRegistry messages;
    TScriptedDialogs dialogs;
    TMaskList masks;

    WizardFixture() { RegisterRenameMessages(messages); }

    // Vars: code, caption, default.
    void AddMask(const QString& name, const QString& formula, const QStringList& comments = {},
                 const QList<TMaskVar>& vars = {})
    {
        TMaskTemplate mask;
        mask.Name = name;
        mask.Formula = formula;
        mask.Comments = comments;
        mask.Vars = MaskTemplates::EmptyVars();
        // The number after the code's first three characters picks a one-based slot, so 2 fills
        // index 1. It must be at least 1 and within the slots EmptyVars provides.
        for (const TMaskVar& var : vars)
            mask.Vars[var.Code.mid(3).toInt() - 1] = var;
        MaskTemplates::WriteMask(folder, mask);
    }
    void FillMasks() { masks.Fill({folder, {}}, QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)")); }
    int IndexOf(const QString& name) const { return int(masks.Names().indexOf(name)); }
    QString MaskFile(const QString& name) const { return folder + QLatin1Char('/') + name + QStringLiteral(".xml"); }
    // The sample photo of the data tree, copied into the test's folder.
    QString SamplePhoto()
    {
        const QString path = TempPath(QStringLiteral("photo.jpg"));
        WriteTestFile(path, ReadTestFile(SourceDir() + QStringLiteral("/data/Plugins/REN/MarrowbyToolsSampleEXIF.jpg")));
        return path;
    }
};
