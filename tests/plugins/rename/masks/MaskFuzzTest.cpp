// Mutated mask templates: whatever a file in the templates folder holds, reading it gives a
// mask or a clean error, and filling the mask list never fails.

#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XmlFuzz.h"

class MaskFuzz : public TempDirTest {};

TEST_F(MaskFuzz, AnyFileReadsAsAMaskOrACleanError)
{
    TMaskTemplate mask;
    mask.Name = QStringLiteral("Été <1>");
    mask.Comments = {QStringLiteral("ligne & \"une\""), QStringLiteral("deux\x1B")};
    mask.Formula = QStringLiteral("F+\"_\"+FormatDate(\"yyyymmdd\";D)");
    mask.Vars = MaskTemplates::EmptyVars();
    mask.Vars[0].Name = QStringLiteral("Lieu");
    mask.Vars[1].Name = QStringLiteral("Ω");
    const QByteArray seed = Xml::DocumentBytes(Xml::WriteDocument(*MaskTemplates::BuildDocument(mask)));
    const QString folder = TempPath(QStringLiteral("Templates"));
    QRandomGenerator random = XmlFuzz::Random();
    const int runs = XmlFuzz::Runs(600);
    int masks = 0, errors = 0;
    for (int i = 0; i < runs; ++i) {
        const QByteArray text = XmlFuzz::Mutate(seed, random);
        try {
            const auto document = Xml::ParseBytes(text);
            if (MaskTemplates::IsMaskDocument(*document)) {
                MaskTemplates::ReadDocument(*document);
                ++masks;
            }
        } catch (const EMarrowbyError&) {
            ++errors;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "run " << i << ": not a clean error: " << e.what() << "\n" << text.constData();
        }
        // The list reads a folder of such files as the plug-in does at every start.
        WriteTestFile(folder + QStringLiteral("/%1.xml").arg(i % 8), text);
        if (i % 8 == 7) {
            TMaskList list;
            EXPECT_NO_THROW(list.Fill({folder, {}}, QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)"))) << "run " << i;
        }
    }
    EXPECT_GT(masks, runs / 20);
    EXPECT_GT(errors, runs / 20);
}
