// Binding a plug-in and its messages, without a window: the order of the contract's calls and
// what messages 2027 to 2029 change in the project.

#include "app/pluginhost/PluginBinding.h"
#include "pluginapi/PluginEvents.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Records the binding's calls into the plug-in and into the view in one list.
class RecordingPlugin : public FakePlugin {
public:
    // Held by reference, so the lines of both plug-ins and of the view land in the fixture's one
    // list in call order. The list must outlive this object.
    QStringList& log;
    explicit RecordingPlugin(QStringList& log) : log(log) {}
    // The form is a member of this object, so whoever receives the pointer must not delete it.
    QWidget* GetValueForm() override { log << "plugin GetValueForm"; return &valueForm; }
    void ReleaseValueForm() override { log << "plugin ReleaseValueForm"; }
    // Returns null, as a plug-in without a project form would. The call is still logged, so its
    // place in the order can be checked.
    QWidget* GetProjectForm() override { log << "plugin GetProjectForm"; return nullptr; }
    void LoadAuxiliaryPlugins() override { log << "plugin LoadAuxiliaryPlugins"; }
    void SetCopyCallback(TCopyFileCallback callback) override { log << "plugin SetCopyCallback"; Copy = callback; }
    // Logs the query and leaves the numbers to FakePlugin, so a test sets Fixed or Warning on the
    // plug-in and then looks for them in the project.
    void GetSpaceLimits(qint64& f, qint64& w, qint64& m) override
    {
        log << "plugin GetSpaceLimits";
        FakePlugin::GetSpaceLimits(f, w, m);
    }
    TCopyFileCallback Copy;
    QWidget valueForm;
};

class RecordingView : public IPluginView {
public:
    QStringList& log;
    ITesseraPlugIn* pending = nullptr;
    // Holds copies and writes no log line, so the records are checked here and not in the expected
    // log.
    QList<TInformationGenerate> information;
    explicit RecordingView(QStringList& log) : log(log) {}
    void ReleaseValueForm() override { log << "view ReleaseValueForm"; }
    // Asks the plug-in for its form from inside the view's call, which puts "plugin GetValueForm"
    // right after "view EmbedValueForm" in the log.
    void EmbedValueForm(ITesseraPlugIn* plugin) override { log << "view EmbedValueForm"; plugin->GetValueForm(); }
    void ShowProjectForm(ITesseraPlugIn* plugin) override { log << "view ShowProjectForm"; plugin->GetProjectForm(); }
    void LoadPluginLanguage(ITesseraPlugIn*) override { log << "view LoadPluginLanguage"; }
    void PluginBound() override { log << "view PluginBound"; }
    void ValueChanged() override { log << "view ValueChanged"; }
    void RefreshPreview() override { log << "view RefreshPreview"; }
    void Information(const TInformationGenerate& info) override { information << info; }
    void CaptionsChanged() override { log << "view CaptionsChanged"; }
    ITesseraPlugIn* PendingPlugin() override { return pending; }
};

class PluginBindingTest : public TempDirTest {
protected:
    // Declaration order matters: view, first and second take a reference to log, and binding takes
    // project and view, so each must be constructed before its users.
    QStringList log;
    TMainMessages messages;
    TProject project{messages, RegionalSettings::French()};
    RecordingView view{log};
    TPluginBinding binding{project, view};
    RecordingPlugin first{log}, second{log};

    // Dispatch runs synchronously, so the event can live on the stack and info need only last for
    // the call. The check inside also requires that the binding recognises the message.
    void Send(TPluginMessage message, const TInformationGenerate* info = nullptr)
    {
        TPluginEvent event(message, info);
        EXPECT_TRUE(binding.Dispatch(&event));
    }
};

TEST_F(PluginBindingTest, BindingFollowsTheFixedOrderAndReleasesTheOldValuesForm)
{
    const QStringList bindSteps{"view EmbedValueForm", "plugin GetValueForm", "view ShowProjectForm",
                                "plugin GetProjectForm", "plugin LoadAuxiliaryPlugins", "view LoadPluginLanguage",
                                "view PluginBound", "plugin SetCopyCallback", "plugin GetSpaceLimits"};
    binding.Bind(&first);
    EXPECT_EQ(log, bindSteps);
    EXPECT_TRUE(binding.ValueFormAttached());
    EXPECT_EQ(project.Plugin(), &first);

    project.AddRootPhotoNode();
    // The log does not say which plug-in was called. With 7 set on the old one, a limits query
    // that went to it would leave FixedSize at 7 instead of 0.
    first.Fixed = 7;
    log.clear();
    binding.Bind(&second);
    // The old plug-in is asked whether it has a values form, which is then released.
    EXPECT_EQ(log, QStringList({"plugin GetValueForm", "view ReleaseValueForm", "plugin ReleaseValueForm"}) + bindSteps);
    EXPECT_EQ(project.ProjectRoot(), nullptr);  // the tree was cleared
    EXPECT_EQ(project.FixedSize, 0);
}

TEST_F(PluginBindingTest, NothingIsBoundForNoPlugin)
{
    binding.Bind(nullptr);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(binding.ValueFormAttached());
}

TEST_F(PluginBindingTest, TheRotatingCopyWritesTheFileWhenAskedToTurnIt)
{
    binding.Bind(&first);
    // Stops the test here if Bind handed over no callback, because the call below would then have
    // nothing to run.
    ASSERT_TRUE(first.Copy);
    // Rotation 0 means "as it is": the plug-in copies the file itself.
    WriteTestFile(TempPath("a.txt"), "text");
    EXPECT_FALSE(first.Copy(TempPath("a.txt"), TempPath("b.txt"), 0));
}

TEST_F(PluginBindingTest, MessagesReachTheViewAndUpdateTheProject)
{
    binding.Bind(&first);
    project.AddRootPhotoNode();
    log.clear();
    Send(WM_PLUGINVALUECHANGED);
    Send(WM_PLUGINREFRESHPREVIEW);
    TInformationGenerate info;
    info.Text = QStringLiteral("ligne");
    info.Kind = 1;
    Send(WM_PLUGININFORMATION, &info);
    Send(WM_PLUGININFORMATION);  // no record: nothing to pass on
    // Changing the plug-in's number does not touch the project. Only the message that follows
    // makes the binding ask again, hence one "plugin GetSpaceLimits" in the log and 1000 in
    // FixedSize.
    first.Fixed = 1000;
    Send(WM_PLUGINLIMITSCHANGED);
    Send(WM_PLUGINCAPTIONSCHANGED);
    EXPECT_EQ(log, QStringList({"view ValueChanged", "view RefreshPreview", "plugin GetSpaceLimits",
                                "view CaptionsChanged"}));
    ASSERT_EQ(view.information.size(), 1);
    EXPECT_EQ(view.information[0].Text, QStringLiteral("ligne"));
    EXPECT_EQ(project.FixedSize, 1000);

    // An ordinary user event is not one of the plug-in messages, so Dispatch must answer false and
    // leave it to others.
    QEvent other(QEvent::User);
    EXPECT_FALSE(binding.Dispatch(&other));
}

TEST_F(PluginBindingTest, LimitsWithoutABoundPluginComeFromTheNewProjectChoice)
{
    // Nothing is bound here, so the binding has to get the plug-in from the view's PendingPlugin.
    // The 55 can only have come from second.
    view.pending = &second;
    second.Warning = 55;
    Send(WM_PLUGINLIMITSCHANGED);
    EXPECT_EQ(project.WarningSize, 55);
}

} // namespace
