/*
 * Runs a minimal plug-in against a host window that records what it is sent. The fixture connects
 * the two through Initialize, after which progress piles up in host.Reports and the walk callbacks
 * write to calls. The walk tests parse one nested project, usually number it for a total, walk it
 * and compare both records. The remaining tests cover placeholder generation, language files, the
 * value form and the answers the base class gives when a plug-in overrides nothing.
 */
#include "pluginbase/PluginMarrowbyModele.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/xml/Xml.h"
#include "tests/pluginbase/PluginTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

// A value form with one field. The mapping ties the value "Text" to the Text of the child whose
// object name is EdtText, so the object name and the mapping have to change together.
class TValuesForm : public TFormValue {
public:
    QLineEdit* EdtText = new QLineEdit(this);
    TValuesForm()
    {
        EdtText->setObjectName(QStringLiteral("EdtText"));
        MutableMapping() = {QStringLiteral("Text=EdtText.Text")};
    }
    void FillDefaults(QStringList& values, bool, const QString&) override { values << QStringLiteral("Text=default"); }
};

// The smallest concrete plug-in: its data folder is passed in, so language files are looked for
// under the test's temporary folder, and it registers one variable for a translation to replace.
class TTestPlugin : public TPluginMarrowbyModele {
public:
    explicit TTestPlugin(QString dataFolder)
        : TPluginMarrowbyModele(QStringLiteral("TST")), m_dataFolder(std::move(dataFolder))
    {
        Variables().Register(QStringLiteral("Hello"), QStringLiteral("Bonjour"));
    }
    QString GetPluginName() override { return QStringLiteral("Test plug-in"); }
    QString GetFileExtension() override { return QStringLiteral("tst"); }
    QString GetProjectTypeName() override { return QStringLiteral("Test"); }
    // The form is created on the first request, and later calls return the same one while
    // m_valueForm is set.
    QWidget* GetValueForm() override
    {
        if (!m_valueForm)
            m_valueForm = new TValuesForm;
        return m_valueForm;
    }
    using TPluginMarrowbyModele::RunAsJob;

protected:
    QString DataFolder() const override { return m_dataFolder; }

private:
    QString m_dataFolder;
};

class PluginBaseTest : public TempDirTest {
protected:
    // Member order matters: the plug-in is given the host's address, and since members are
    // destroyed in reverse order, the host declared first outlives it.
    TRecordingHost host;
    TTestPlugin plugin{tempDir.path()};
    QStringList calls;

    PluginBaseTest() { plugin.Initialize(nullptr, &host, QStringLiteral("CustomPlugin")); }

    // Builds handlers that log "what name #index" and answer true, which lets the walk continue.
    // They write into this fixture's calls, so they must not outlive it.
    TPluginMarrowbyModele::TWalkHandlers Recording()
    {
        const auto record = [this](const char* what) {
            return [this, what](TXmlElement& e, int index) {
                // An empty File still counts as present, so the root folder is logged with an
                // empty name, "enter  #0" with two blanks, while an Items element, which has no
                // File, is logged by its tag.
                const QString name = e.HasAttribute("File") ? e.Attribute("File") : e.Name;
                calls << QStringLiteral("%1 %2 #%3").arg(QLatin1String(what), name).arg(index);
                return true;
            };
        };
        return {record("file"), record("enter"), record("leave")};
    }
};

// A project: the root holds photo a, folder F (holding photo c) and photo b.
const char* const NestedProject = R"(<MarrowbyTools FileType="T"><Properties/><Items>
  <Values File="" Menu="-1"><Items>
    <Values File="a" Menu="0"/>
    <Values File="F" Menu="-1"><Items><Values File="c" Menu="0" Rotate="0"/></Items></Values>
    <Values File="b" Menu="0"/>
  </Items></Values>
</Items></MarrowbyTools>)";

} // namespace

TEST_F(PluginBaseTest, WalkDoesFilesBeforeFoldersAndLeavesAfterContent)
{
    const auto doc = Xml::ParseText(QString::fromLatin1(NestedProject));
    // The reference points into doc, which therefore has to stay alive for the whole walk.
    TXmlElement& items = *doc->FindChild("Items");
    TPluginMarrowbyModele::TWalkProgress progress;
    progress.Total = plugin.NumberItems(items);
    // Five Values elements are counted: the root, a, F, c and b. The Items containers are not.
    EXPECT_EQ(progress.Total, 5);
    plugin.WalkItems(items, progress, Recording());
    // The index is the position among siblings, not the order of the visit: b is #2 yet comes
    // before folder F, which is #1. Items containers get a leave call but no enter call, hence the
    // three "leave Items" entries, one for each container.
    EXPECT_EQ(calls, (QStringList{"enter  #0", "file a #0", "file b #2", "enter F #1", "file c #0", "leave Items #0",
                                  "leave F #1", "leave Items #0", "leave  #0", "leave Items #0"}));
}

TEST_F(PluginBaseTest, NumberingAddsIdsInDocumentOrderAndPercentEndsAtHundred)
{
    const auto doc = Xml::ParseText(QString::fromLatin1(NestedProject));
    TXmlElement& items = *doc->FindChild("Items");
    TPluginMarrowbyModele::TWalkProgress progress;
    progress.Total = plugin.NumberItems(items);
    // Step and StepCount are passed through to every report unchanged and do not scale the
    // percentage.
    progress.Step = 2;
    progress.StepCount = 3;
    const TXmlElement* root = items.Child(0);
    // The first Child(0) is the root's Items container; Child(1) in it is folder F, between a and
    // b.
    const TXmlElement* folder = root->Child(0)->Child(1);
    EXPECT_EQ(root->Attribute("ID"), "1");
    EXPECT_EQ(folder->Attribute("ID"), "3");
    // IDs follow the document, so c inside F gets 4 and b gets 5, although the walk visits b
    // before F.
    EXPECT_EQ(folder->Child(0)->Child(0)->Attribute("ID"), "4");

    // Handlers may be left empty; the walk still reports each element.
    plugin.WalkItems(items, progress, {});
    QList<int> percents;
    for (const TInformationGenerate& r : host.Reports) {
        EXPECT_EQ(r.Text, "");
        EXPECT_EQ(r.Step, 2);
        EXPECT_EQ(r.StepCount, 3);
        percents << r.Percent;
    }
    // One report for each Values element at 100 * done / 5, so the first gives 20 and the last
    // 100.
    EXPECT_EQ(percents, (QList<int>{20, 40, 60, 80, 100}));
}

TEST_F(PluginBaseTest, CancelDuringWalkStopsBeforeTheNextElement)
{
    const auto doc = Xml::ParseText(QString::fromLatin1(NestedProject));
    TXmlElement& items = *doc->FindChild("Items");
    TPluginMarrowbyModele::TWalkProgress progress;
    progress.Total = plugin.NumberItems(items);
    auto handlers = Recording();
    // The recording handler is copied before OnFile is replaced, otherwise the new handler would
    // have nothing left to forward to.
    const auto recordFile = handlers.OnFile;
    EXPECT_THROW(plugin.RunAsJob([&](TRunContext& context) {
        handlers.OnFile = [&](TXmlElement& e, int index) {
            // The host's cancel button, clicked while the walk is at its first photo.
            context.OnCallerThread([this] { plugin.CancelGeneration(); });
            // The handler still finishes and answers true after the cancel, so photo a is logged;
            // the run ends before b, the next element.
            return recordFile(e, index);
        };
        WalkItems(items, progress, handlers, context);
    }),
                 EAbort);
    EXPECT_EQ(calls, (QStringList{"enter  #0", "file a #0"}));
    EXPECT_EQ(host.Reports.size(), 2) << "the progress of the two elements walked reached the host";
}

TEST_F(PluginBaseTest, CallbackAnsweringFalseAbortsTheRun)
{
    const auto doc = Xml::ParseText(QString::fromLatin1(NestedProject));
    TPluginMarrowbyModele::TWalkProgress progress;
    TPluginMarrowbyModele::TWalkHandlers handlers;
    handlers.OnFolderEnter = [](TXmlElement&, int) { return false; };
    EXPECT_THROW(plugin.WalkItems(*doc->FindChild("Items"), progress, handlers), EAbort);
    EXPECT_EQ(host.Reports.size(), 1);
    // Total was never set because NumberItems was not called, and -1 stands for an unknown
    // percentage instead of a division by zero.
    EXPECT_EQ(host.Reports.first().Percent, -1) << "no total, no percentage";
}

TEST_F(PluginBaseTest, PlaceholderGenerateReportsEveryLine)
{
    plugin.Generate(QStringLiteral("l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\n"));
    // Nine lines give nine reports; the closing line break does not add an empty tenth.
    ASSERT_EQ(host.Reports.size(), 9);
    QList<int> percents;
    for (const auto& r : host.Reports)
        percents << r.Percent;
    EXPECT_EQ(percents, (QList<int>{0, 12, 25, 38, 50, 62, 75, 88, 100})) << "halves go to the even neighbour";
    EXPECT_EQ(host.Reports.at(1).Text, "1 ** l1");
    EXPECT_EQ(host.Reports.at(1).Step, 1);
    EXPECT_EQ(host.Reports.at(1).StepCount, 1);
    host.Reports.clear();
    // With a single line there is no last index to divide by, and the result has to be 100.
    plugin.Generate(QStringLiteral("only"));
    ASSERT_EQ(host.Reports.size(), 1);
    EXPECT_EQ(host.Reports.first().Percent, 100);
}

TEST_F(PluginBaseTest, LoadLanguageAppliesThePluginsFile)
{
    // The plug-in's code names both the folder and the element that holds its variables. The item
    // is called "hello" while the variable was registered as "Hello", so the match ignores case.
    WriteTestFile(TempPath("Languages/TST/English.lng"),
                  "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                  "<Lang><TST><Variables><Item Name=\"hello\" Value=\"Hello\"/></Variables></TST>"
                  "<FrmWizard Caption=\"Wizard\"/></Lang>\r\n");
    plugin.LoadLanguage(QStringLiteral("Languages\\"), QStringLiteral("Deutsch"));
    EXPECT_EQ(plugin.Variables().Text("Hello"), "Bonjour") << "no file, no change";
    // The folder is given with a backslash, and the path checked below has forward slashes.
    plugin.LoadLanguage(QStringLiteral("Languages\\"), QStringLiteral("English"));
    EXPECT_EQ(plugin.Variables().Text("Hello"), "Hello");
    EXPECT_EQ(plugin.GetLanguageFile(), tempDir.path() + "/Languages/TST/English.lng");
    QWidget wizard;
    wizard.setObjectName(QStringLiteral("FrmWizard"));
    // The form is matched to its entry in the language file by its object name.
    plugin.TranslateForm(&wizard);
    EXPECT_EQ(wizard.windowTitle(), "Wizard");
}

TEST_F(PluginBaseTest, ValuesTravelThroughTheValueForm)
{
    plugin.SetNodeValues(QStringLiteral("/p.jpg"), true, {"Text=shown"}, QStringLiteral("  <Items/>\r\n"), QString());
    auto* form = static_cast<TValuesForm*>(plugin.GetValueForm());
    EXPECT_EQ(form->EdtText->text(), "shown");
    EXPECT_TRUE(form->IsFolder());
    // The children's XML is trimmed on its way into the form: the leading blanks and the line
    // break are gone.
    EXPECT_EQ(form->ChildrenXml(), "<Items/>");
    // The arguments carry no values, so this answer comes out of the form filled above.
    EXPECT_EQ(plugin.GetNodeValues({}, false), QStringList{"Text=shown"});
    EXPECT_EQ(plugin.GetDefaultNodeValues(false, {}), "Text=default");
    plugin.ReleaseValueForm();
    EXPECT_TRUE(plugin.GetProjectValues().isEmpty()) << "no project form, no values";
    EXPECT_EQ(plugin.GetDefaultProjectValues(), "");
}

TEST_F(PluginBaseTest, NeutralAnswers)
{
    EXPECT_EQ(plugin.GetRootCaption(), "Test plug-in");
    EXPECT_EQ(plugin.GetPluginCode(), "TST");
    EXPECT_TRUE(plugin.CaptionsFollowValues());
    // Of the three combinations tried, only the one with the first flag set and the last one clear
    // allows editing.
    EXPECT_TRUE(plugin.CanEditNode({}, true, {}, false));
    EXPECT_FALSE(plugin.CanEditNode({}, true, {}, true));
    EXPECT_FALSE(plugin.CanEditNode({}, false, {}, false));
    EXPECT_EQ(plugin.GetEditText(QStringLiteral("/photos/2024/Été"), true, {}), "Été");
    QString path = QStringLiteral("/a"), values = QStringLiteral("x=1");
    // Path and values are passed by reference and may be rewritten: the path becomes just "b",
    // without its former folder, and the values stay as they were.
    plugin.SetEditText(path, true, values, QStringLiteral("b"));
    EXPECT_EQ(path, "b");
    EXPECT_EQ(values, "x=1");
    // Starting from 1 shows that the call really writes zeros.
    qint64 fixed = 1, warning = 1, maximum = 1;
    plugin.GetSpaceLimits(fixed, warning, maximum);
    EXPECT_EQ(fixed + warning + maximum, 0);
    WriteTestFile(TempPath("five.jpg"), "12345");
    TNodeSize size;
    plugin.GetNodeSize(TempPath("five.jpg"), {}, {}, false, size);
    EXPECT_EQ(size.Bytes, 5);
    EXPECT_EQ(size.Count, 1);
    plugin.GetNodeSize(TempPath("missing.jpg"), {}, {}, false, size);
    // -1 tells a missing file apart from an empty one, which would be 0 bytes.
    EXPECT_EQ(size.Bytes, -1);
    plugin.GetNodeSize(tempDir.path(), {}, {}, true, size);
    EXPECT_EQ(size.Count, 0) << "a folder is no photo";
    EXPECT_THROW(plugin.GetBitmap(), EMarrowbyError) << "this plug-in has no picture";
}
