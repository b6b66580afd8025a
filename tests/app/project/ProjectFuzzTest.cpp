// Mutated project files: whatever the text, opening it either gives a tree or a clean error;
// and a tree that opened saves, and reopens as the same tree with the same settings.

#include "tests/app/project/ProjectTestSupport.h"
#include "tests/support/XmlFuzz.h"

namespace {

// Keeps the settings a file gives it, so they travel back into the next save.
class StoringPlugin : public FakePlugin {
public:
    // The base class still sees the call first; the override then stores the values in
    // ProjectValues, which Open reads back as the settings of the file.
    void SetProjectValues(const QString& path, const QStringList& values) override
    {
        FakePlugin::SetProjectValues(path, values);
        ProjectValues = values;
    }
};

// What two openings are compared by: one text line per node in visiting order, and the setting
// values the plug-in was given.
struct TOpened {
    QStringList nodes;
    QStringList settings;
};

// Opens Path in a project of its own; the missing photos are kept.
TOpened Open(const QString& path, StoringPlugin& plugin, const QString& saveTo = {})
{
    // Each call builds its own project and host, so a second opening knows only what the file
    // holds. The plug-in alone is shared, passed in by the caller.
    TMainMessages messages;
    TProject project(messages, RegionalSettings::French());
    FakeHost host(project);
    host.plugins << &plugin;
    host.missingAnswer = mrAbort;
    TProjectFile file(project, &host);
    file.ReadProjectFile(path);
    // The settings are copied once reading is done and before any save, so they show what the file
    // gave.
    TOpened opened{{}, plugin.ProjectValues};
    project.Tree().ForEach([&](TPhotoNode* n) {
        // The walk meets a parent before its children, so the child counts together with the line
        // order fix the shape of the tree as well as its content.
        opened.nodes << QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(n->Data.FileName)
                            .arg(n->Data.IsFolder)
                            .arg(n->Data.Rotate)
                            .arg(n->Data.Values)
                            .arg(n->ChildCount());
        return true;
    });
    if (!saveTo.isEmpty())
        file.SaveToProjectFile(saveTo);
    return opened;
}

} // namespace

class ProjectFuzz : public TempDirTest {};

// Each run mutates a seed, opens it, saves the result to a second file and opens that one. A
// refusal ends the run early; otherwise both snapshots must match.
TEST_F(ProjectFuzz, AnyTextOpensOrIsRefusedAndWhatOpensComesBackUnchanged)
{
    // The first seed nests folders and photos and holds references to characters XML 1.0 forbids,
    // such as 1B and D800. The second varies the case of tag names and adds an undefined entity, a
    // comment, CDATA and a Rotate of 258, too big for a byte.
    const QByteArray seeds[] = {
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
        "<MarrowbyTools FileType=\"Fake-Type\">\r\n"
        "  <Properties Target=\"/tmp/&#xE9;t&#xE9;\" Action=\"Copy\" File=\"x\"/>\r\n"
        "  <Items>\r\n"
        "    <Values File=\"\" Menu=\"-1\" Mask=\"Dossier\" Counter=\"1\">\r\n"
        "      <Items>\r\n"
        "        <Values File=\"Vacances &amp; f&#xEA;tes\" Menu=\"-1\" Mask=\"&quot;A&quot;\">\r\n"
        "          <Items>\r\n"
        "            <Values File=\"/p/&#x1B;a&#xD800;.jpg\" Menu=\"0\" Rotate=\"3\" Mask=\"x&#10;y\" Counter=\"1\"/>\r\n"
        "            <Values File=\"/p/b.jpg\" Menu=\"0\" Rotate=\"1\" Mask=\"&#xFFFE;\"/>\r\n"
        "          </Items>\r\n"
        "        </Values>\r\n"
        "      </Items>\r\n"
        "    </Values>\r\n"
        "  </Items>\r\n"
        "</MarrowbyTools>\r\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MarrowbyTools FileType=\"Fake-Type\"><properties Ω=\"1\"/>"
        "<ITEMS><Values File=\"\" Menu=\"True\" \xC3\xA9t\xC3\xA9=\"&AMP;\"><Items><V File=\"c\" Rotate=\"258\"/>"
        "<Values Menu=\"5\"><Items/></Values><!-- a comment & -->"
        "<Values File=\"d\"><![CDATA[text & <stuff>]]></Values></Items></Values></ITEMS></MarrowbyTools>",
    };
    StoringPlugin plugin;
    QRandomGenerator random = XmlFuzz::Random();
    const int runs = XmlFuzz::Runs(300);
    const QString path = TempPath(QStringLiteral("fuzz.fak")), again = TempPath(QStringLiteral("again.fak"));
    int opened = 0, refused = 0;
    for (int i = 0; i < runs; ++i) {
        // Seeds alternate: even runs take the first, odd runs the second.
        const QByteArray text = XmlFuzz::Mutate(seeds[i % std::size(seeds)], random);
        WriteTestFile(path, text);
        // The plug-in outlives the run, so without this a file that sets no values would seem to
        // have those of the run before.
        plugin.ProjectValues.clear();
        TOpened first;
        try {
            first = Open(path, plugin, again);
        } catch (const EMarrowbyError&) {
            ++refused;
            continue;
        } catch (const std::exception& e) {
            // The mutated text is printed with the failure so that the case can be replayed by
            // hand; the loop then goes on.
            ADD_FAILURE() << "run " << i << ": not a clean error: " << e.what() << "\n" << text.constData();
            continue;
        }
        ++opened;
        try {
            const TOpened second = Open(again, plugin);
            EXPECT_EQ(second.nodes, first.nodes) << "run " << i << "\n" << text.constData();
            EXPECT_EQ(second.settings, first.settings) << "run " << i << "\n" << text.constData();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "run " << i << ": a saved project does not open again: " << e.what() << "\n"
                          << text.constData();
        }
    }
    // Both outcomes must be common, or the mutations are not exercising the reader.
    EXPECT_GT(opened, runs / 20);
    // The division is whole: 300 runs give a bound of 15, so at least 16 must open and 16 be
    // refused.
    EXPECT_GT(refused, runs / 20);
}
