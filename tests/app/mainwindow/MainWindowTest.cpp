// Start-up, binding, the window's shell: title, enable rules, plug-in events, settings.

#include "app/mainwindow/FrmAbout.h"
#include "app/treeview/RotationCommands.h"
#include "pluginapi/PluginEvents.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/palette/Themes.h"
#include "ui/palette/PaletteTints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>

namespace {

// Takes the real main window through start-up, project binding, commands, plug-in events and
// restart. Tests queue dialog handlers in modal and message box answers in dialogs before the step
// that needs them, then compare what was shown and asked. Some start a second window in the same
// test to see what the settings or a saved project bring back. Further down, an event filter
// catches the splash, and a fixture with two plug-ins in one folder checks how files pass between
// project types.
const QString NewProjectTitle = QStringLiteral("MarrowbyTools - Nouveau projet Marrowby Renamer");

TEST_F(MainWindowTest, StartUpAsksForAProjectTypeWithTheRenamePluginListed)
{
    QStringList listed;
    // The list is read while the dialog is open; rejecting it afterwards leaves the window without
    // a project.
    modal.Then([&listed](QDialog& d) {
        auto& dialog = static_cast<TFrmNewProject&>(d);
        dialog.show();
        for (int i = 0; i < dialog.LstProjets->count(); ++i)
            listed << dialog.LstProjets->item(i)->text();
        EXPECT_TRUE(dialog.BtnNew->isEnabled());
        dialog.hide();
        return int(QDialog::Rejected);
    });
    Start();
    EXPECT_EQ(modal.Shown, QStringList{"FrmNewProject"});
    EXPECT_TRUE(listed.contains(QStringLiteral("Rename and Organize")));
    // Cancelled: no project, and the commands that need one stay disabled.
    EXPECT_EQ(window->CurrentPlugin(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MarrowbyTools"));
    for (QAction* a : {Act().ActFileSave, Act().ActFileSaveAs, Act().ActGenerate, Act().ActAddDirectory})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : {Act().ActFileNew, Act().ActFileOpen, Act().ActFileQuit, Act().ActAbout})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // With no project there is nothing to save, so closing succeeds without a question.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

TEST_F(MainWindowTest, NewBindsTheChosenPluginWithARootNode)
{
    StartWithNewProject();
    EXPECT_EQ(window->CurrentPlugin()->GetPluginName(), QStringLiteral("Rename and Organize"));
    EXPECT_EQ(window->windowTitle(), NewProjectTitle);
    ASSERT_NE(Root(), nullptr);
    EXPECT_TRUE(Root()->Data.IsFolder);
    // The project has a single top-level node, its root; everything else hangs below it.
    EXPECT_EQ(window->Project().Tree().TopLevelCount(), 1);
    for (QAction* a : {Act().ActFileSave, Act().ActFileSaveAs, Act().ActGenerate, Act().ActAddDirectory})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // Pairs of label and pattern separated by bars: first an entry for all project files, then one
    // for each plug-in.
    EXPECT_EQ(window->OpenFilter(),
              QStringLiteral("Tous fichiers MarrowbyTools|*.mrn|Marrowby Renamer (*.mrn)|*.mrn"));
}

TEST_F(MainWindowTest, CommandsCarryTheirCaptionsShortcutsAndHints)
{
    StartWithNewProject();
    EXPECT_EQ(Act().ActFileOpen->text(), QStringLiteral("&Ouvrir..."));
    EXPECT_EQ(Act().ActFileOpen->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(Act().ActFileSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(Act().ActFileSaveAs->toolTip(), QStringLiteral("Enregistrer sous"));
    EXPECT_EQ(Act().ActFileSaveAs->statusTip(), QStringLiteral("Enregistrer le fichier actif sous un nouveau nom"));
    EXPECT_EQ(Act().ActRotateLeft->shortcut(), QKeySequence(QStringLiteral("Ctrl+Left")));
    // findChild does not return the object it is called on, so the window's own name,
    // "FrmPrincipal", is compared separately.
    for (const char* name : {"FrmPrincipal", "ToolBar1", "PnlFichier", "LstPhotos", "LblTaille", "PnlPlugin",
                             "PnlPreview", "PnlPictureOption", "PnlButtonsPost", "BtnOk", "BtnCancel", "StatusBar",
                             "MnuFile", "MnuRecentDocument", "MnuEdit", "MnuExecute", "MnuLanguage", "MnuAbout",
                             "MnuPhoto", "MnuRotation", "LstRepertoire", "LstFichier", "VirtualExplorerCombobox1"})
        EXPECT_TRUE(window->objectName() == QLatin1String(name) || window->findChild<QObject*>(QLatin1String(name)))
            << name;
}

TEST_F(MainWindowTest, AddDirectoryAndDeleteFollowTheFocusedNode)
{
    StartWithNewProject();
    Focus(Root());
    EXPECT_FALSE(Act().ActDeleteItem->isEnabled());  // the project root stays
    Trigger(Act().ActAddDirectory);
    ASSERT_EQ(Root()->ChildCount(), 1);
    TPhotoNode* folder = Root()->Child(0);
    EXPECT_EQ(folder->Data.FileName, QStringLiteral("Menu"));
    EXPECT_TRUE(folder->Data.IsFolder);

    // A photo as reference adds beside it, in its folder.
    TPhotoNode* photo = window->Project().AddPhotoNode(Photo("a.jpg"), folder, TAttachMode::AddChildLast);
    Focus(photo);
    Trigger(Act().ActAddDirectory);
    // The photo and the new folder beside it make 2; the photo itself gets no child.
    EXPECT_EQ(folder->ChildCount(), 2);

    // Deleting the folder together with one of its photos deletes the folder once.
    Focus(folder);
    // The selection now holds the folder, a photo inside it and the root. The photo goes with its
    // folder, so deleting it separately would reach a node that no longer exists, and the root
    // must survive although it is selected.
    Tree()->selectionModel()->select(IndexOf(photo), QItemSelectionModel::Select);
    Tree()->selectionModel()->select(IndexOf(Root()), QItemSelectionModel::Select);
    ASSERT_TRUE(Act().ActDeleteItem->isEnabled());
    Trigger(Act().ActDeleteItem);
    EXPECT_EQ(Root()->ChildCount(), 0);
    EXPECT_EQ(window->Project().Tree().TopLevelCount(), 1);
}

TEST_F(MainWindowTest, ValueChangeLocksTheTreeUntilCancelled)
{
    StartWithNewProject();
    auto* buttons = window->findChild<QWidget*>(QStringLiteral("PnlButtonsPost"));
    EXPECT_FALSE(buttons->isVisible());
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effect is visible on the next line.
    TPluginEvent changed(WM_PLUGINVALUECHANGED);
    QCoreApplication::sendEvent(window.get(), &changed);
    EXPECT_FALSE(Tree()->isEnabled());
    EXPECT_TRUE(buttons->isVisible());
    Trigger(Act().ActCancelPhotoValue);
    EXPECT_TRUE(Tree()->isEnabled());
    EXPECT_FALSE(buttons->isVisible());
}

// Under a dark theme the tree keeps the theme's dark base with its light text, and locking
// greys that base without making the captions hard to read.
TEST_F(MainWindowTest, TheTreeStaysReadableLockedOrNotUnderADarkTheme)
{
    const TThemeScope dark(DarkTheme());
    StartWithNewProject();
    const auto contrast = [this](QPalette::ColorGroup group) {
        const QPalette p = Tree()->palette();
        return ContrastRatio(p.color(group, QPalette::Text), p.color(group, QPalette::Base));
    };
    EXPECT_EQ(Tree()->palette().color(QPalette::Active, QPalette::Base), DarkTheme().color(QPalette::Base));
    EXPECT_GE(contrast(QPalette::Active), 4.5);
    TPluginEvent changed(WM_PLUGINVALUECHANGED);
    QCoreApplication::sendEvent(window.get(), &changed);
    ASSERT_FALSE(Tree()->isEnabled());
    EXPECT_GE(contrast(QPalette::Disabled), 4.5);
    EXPECT_LT(Tree()->palette().color(QPalette::Disabled, QPalette::Base).lightness(), 128);
    Trigger(Act().ActCancelPhotoValue);
    EXPECT_EQ(Tree()->palette().color(QPalette::Active, QPalette::Base), DarkTheme().color(QPalette::Base));
}

// The gauge and the commands' states follow what the project and its tree announce, whoever
// changed them: here no command ran.
TEST_F(MainWindowTest, TheGaugeAndTheCommandsFollowTheProjectWithoutACommand)
{
    StartWithNewProject();
    auto* gauge = window->findChild<QProgressBar*>(QStringLiteral("LblTaille"));
    ASSERT_TRUE(gauge->format().startsWith(QStringLiteral("0 Photo"))) << gauge->format().toStdString();
    TPhotoNode* photo = window->Project().AddPhotoNode(Photo("a.jpg"), Root(), TAttachMode::AddChildLast);
    window->Project().RecountProject();
    EXPECT_TRUE(gauge->format().startsWith(QStringLiteral("1 Photo"))) << gauge->format().toStdString();

    Focus(photo);
    ASSERT_TRUE(Act().ActRotateAuto->isChecked());
    SetRotation(window->Project().Tree(), {photo}, RotateLeft);
    EXPECT_TRUE(Act().ActRotateLeft->isChecked());
    EXPECT_FALSE(Act().ActRotateAuto->isChecked());

    window->Project().Tree().Delete(photo);
    EXPECT_FALSE(Act().ActDeleteItem->isEnabled()) << "nothing focused any more";
}

TEST_F(MainWindowTest, CaptionsChangedClearsEveryCachedCaption)
{
    StartWithNewProject();
    Trigger(Act().ActAddDirectory);
    TPhotoNode* folder = Root()->Child(0);
    // Called for its side effect: asking for the caption fills the cache that the event has to
    // clear.
    window->Project().NodeCaption(folder);
    ASSERT_TRUE(folder->Data.CaptionCached);
    TPluginEvent captions(WM_PLUGINCAPTIONSCHANGED);
    QCoreApplication::sendEvent(window.get(), &captions);
    EXPECT_FALSE(folder->Data.CaptionCached);
}

TEST_F(MainWindowTest, PluginEventsWithoutAProjectChangeNothing)
{
    modal.Then([](QDialog&) { return int(QDialog::Rejected); });
    Start();
    TInformationGenerate info;
    info.Text = QStringLiteral("ligne");
    // sendEvent returns true only if the window handled the event, so each message has to be taken
    // even without a project, and without any visible effect.
    for (TPluginMessage m : {WM_PLUGINREFRESHPREVIEW, WM_PLUGININFORMATION, WM_PLUGINLIMITSCHANGED, WM_PLUGINCAPTIONSCHANGED}) {
        TPluginEvent event(m, &info);
        EXPECT_TRUE(QCoreApplication::sendEvent(window.get(), &event));
    }
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    EXPECT_EQ(window->CurrentPlugin(), nullptr);
}

TEST_F(MainWindowTest, PlacementPanelSizesAndRecentProjectsOutliveTheWindow)
{
    StartWithNewProject();
    const QString saved = SaveAs(QStringLiteral("kept.mrn"));
    window->resize(780, 560);
    auto* fichier = window->findChild<QSplitter*>(QStringLiteral("PnlFichier"));
    fichier->setSizes({250, 500});
    // Read back and not assumed to be 250, since a splitter fits the requested sizes to its width
    // and to the limits of its panes.
    const int photosWidth = fichier->sizes().at(0);
    Focus(Root());  // the preview shows while a node has the focus
    auto* plugin = window->findChild<QSplitter*>(QStringLiteral("PnlPlugin"));
    // The stored preview width is applied once the panel has been laid out; set ours after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin->findChild<QObject*>(QStringLiteral("FirstSizePending")); }, 30000));
    // The third pane is set to 0 and so collapsed; only the first, the preview, is compared later.
    plugin->setSizes({150, 500, 0});
    const int previewWidth = plugin->sizes().at(0);
    // The placement has to be stored by the time the first window has closed, because the second
    // one is built from the settings.
    ASSERT_TRUE(window->close());

    modal.Then(ChooseProjectType(0));
    Start();
    EXPECT_EQ(window->size(), QSize(780, 560));
    EXPECT_EQ(window->findChild<QSplitter*>(QStringLiteral("PnlFichier"))->sizes().at(0), photosWidth);
    Focus(Root());
    // Looked up again, because the earlier pointer belonged to the first window.
    plugin = window->findChild<QSplitter*>(QStringLiteral("PnlPlugin"));
    // Polled and not compared at once, since the stored width is applied only after the panel has
    // been laid out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return plugin->sizes().at(0) == previewWidth; }, 30000)) << plugin->sizes().at(0);
    EXPECT_EQ(window->ProjectFile().RecentFiles, QStringList{saved});
    const QList<QAction*> recent = window->findChild<QMenu*>(QStringLiteral("MnuRecentDocument"))->actions();
    ASSERT_EQ(recent.size(), 1);
    // The entry is a zero-based number with a keyboard mnemonic, followed by the full file name:
    // "&0 " and then the path.
    EXPECT_EQ(recent[0]->text(), QStringLiteral("&0 ") + saved);

    // Picking it opens the project (the new one is unchanged: no question).
    recent[0]->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MarrowbyTools - ") + saved);
}

struct PaneCase {
    const char* name;
    QList<std::pair<const char*, int>> stored;  // the splitters' sizes saved by an earlier session
    int filesHeight;                              // the tree and explorer's height at start; 0: any
};
void PrintTo(const PaneCase& row, std::ostream* os) { *os << row.name; }

class PaneSizeTest : public MainWindowTest, public ::testing::WithParamInterface<PaneCase> {};

// At the default size every pane shows with room to be used, also where an earlier session
// saved its sizes while the photo panel was empty (the tree and explorer then had it all).
TEST_P(PaneSizeTest, EveryPaneShowsAtTheDefaultSize)
{
    for (const auto& [key, value] : GetParam().stored)
        QSettings().setValue(QLatin1String(key), value);
    StartWithNewProject();
    EXPECT_EQ(window->size(), QSize(900, 640));
    const auto widget = [this](const char* name) { return window->findChild<QWidget*>(QLatin1String(name)); };
    const auto expectAtLeast = [&](const char* name, int width, int height) {
        QWidget* pane = widget(name);
        ASSERT_NE(pane, nullptr) << name;
        EXPECT_TRUE(pane->isVisible()) << name;
        EXPECT_GE(pane->width(), width) << name;
        EXPECT_GE(pane->height(), height) << name;
    };
    // Nothing has the focus yet: the photo panel keeps its place, at its stored size when it
    // has room for it.
    expectAtLeast("PnlFichier", 0, 150);
    expectAtLeast("PnlPhotos", 160, 0);
    expectAtLeast("PnlPlugin", 0, 200);
    auto* main = window->findChild<QSplitter*>(QStringLiteral("PnlMain"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !main->findChild<QObject*>(QStringLiteral("FirstSizePending"), Qt::FindDirectChildrenOnly); }, 30000));
    if (GetParam().filesHeight)
        EXPECT_EQ(widget("PnlFichier")->height(), GetParam().filesHeight);
    Focus(Root());
    auto* plugin = window->findChild<QSplitter*>(QStringLiteral("PnlPlugin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin->findChild<QObject*>(QStringLiteral("FirstSizePending")); }, 30000));
    expectAtLeast("PnlPreview", 150, 150);
    expectAtLeast("PnlPictureOption", 320, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, PaneSizeTest,
    ::testing::Values(PaneCase{"FirstStart", {}, 233},
                      PaneCase{"SavedWhileThePhotoPanelWasEmpty",
                               {{"FrmPrincipal/PnlFichier.Height", 2000}, {"FrmPrincipal/LstPhotos.Width", 5000},
                                {"FrmPrincipal/PnlPreview.Width", 0}},
                               0}),
    RowName{});

TEST_F(MainWindowTest, AFileNamedAtStartIsOpenedInsteadOfTheNewDialog)
{
    StartWithNewProject();
    const QString saved = SaveAs(QStringLiteral("start.mrn"));
    // Destroys the first window before the second is started on the saved file.
    window.reset();

    Start(ProjectPluginFolder(), saved);
    EXPECT_TRUE(modal.Shown.size() == 1);  // only the first window's New dialog
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MarrowbyTools - ") + saved);
    EXPECT_NE(Root(), nullptr);
}

// A name relative to the folder the program was started from is kept as the full name (title,
// recent projects), so it still means the same file later.
TEST_F(MainWindowTest, ARelativeFileNamedAtStartBecomesItsFullName)
{
    StartWithNewProject();
    const QString saved = SaveAs(QStringLiteral("relatif.mrn"));
    window.reset();

    const QString launchedFrom = QDir::currentPath();
    // The relative name given to Start below only exists from this folder.
    ASSERT_TRUE(QDir::setCurrent(tempDir.path()));
    Start(ProjectPluginFolder(), QStringLiteral("relatif.mrn"));
    // The current folder belongs to the whole process, so it is put back at once for the other
    // tests. The checks come after that, so the name must have been made absolute during Start.
    QDir::setCurrent(launchedFrom);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MarrowbyTools - ") + saved);
    EXPECT_EQ(window->ProjectFile().CurrentFileName, saved);
}

TEST_F(MainWindowTest, AnUnreadableFileNamedAtStartIsReportedAndLeavesNoProject)
{
    const QString foreign = TempPath(QStringLiteral("foreign.xml"));
    // Well-formed XML with a foreign root element, so it is refused for its type and not for its
    // syntax.
    WriteTestFile(foreign, "<?xml version=\"1.0\"?>\r\n<Other/>\r\n");
    dialogs.Answers = {mrOk};
    Start(ProjectPluginFolder(), foreign);
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{QStringLiteral("Type de fichier Invalide")});
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(window->CurrentPlugin(), nullptr);
    // The failed file does not lead to the New dialog as a fallback.
    EXPECT_TRUE(modal.Shown.isEmpty());
}

// ---- a folder of mixed libraries -----------------------------------------------------------

TEST_F(MainWindowTest, OnlyPluginsWithTheInterfaceAreOfferedAndTheFirstListedOneOpensTheirType)
{
    QStringList listed;
    // Row 5 does not exist with two plug-ins listed, so the helper collects the names and cancels
    // the dialog.
    modal.Then(ChooseProjectType(5, &listed));  // cancelled: no such row
    Start(TestPluginFolder("mixed"));
    const QList<ITesseraPlugIn*> plugins = window->PluginManager().Plugins();
    ASSERT_EQ(plugins.size(), 2);
    // The dialog's rows follow the order of Plugins(), which other tests use to turn a plug-in
    // into a row number.
    EXPECT_EQ(listed, (QStringList{plugins[0]->GetPluginName(), plugins[1]->GetPluginName()}));
    // Both plug-ins use the same extension, so the pattern appears twice in the combined entry and
    // each plug-in still has its own.
    EXPECT_EQ(window->OpenFilter(), QStringLiteral("Tous fichiers MarrowbyTools|*.sam;*.sam"
                                                   "|Marrowby Renamer (*.sam)|*.sam|Marrowby Renamer (*.sam)|*.sam"));

    const QString file = TempPath(QStringLiteral("same.sam"));
    // Both plug-ins have to claim this file type for the test to mean anything; the first in the
    // list is then expected to open it.
    WriteTestFile(file, "<?xml version=\"1.0\"?>\r\n<MarrowbyTools FileType=\"Same-Type\"><Items/></MarrowbyTools>\r\n");
    dialogs.FileNames = {file};
    Trigger(Act().ActFileOpen);
    ASSERT_NE(window->CurrentPlugin(), nullptr);
    EXPECT_EQ(window->CurrentPlugin(), plugins[0]);
}

} // namespace

namespace {

// Watches the application for the splash: the about box without its close button. It is
// closed by a click on its picture as soon as it shows, so the test never waits for its delay.
class SplashWatch : public QObject {
public:
    // A filter on the application object sees events for the objects of its thread, which is how a
    // window created deep inside Start can be noticed.
    SplashWatch() { qApp->installEventFilter(this); }
    ~SplashWatch() override { qApp->removeEventFilter(this); }
    bool Seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Most watched objects are not dialogs; the cast gives null for them and the condition
        // below skips them.
        auto* about = qobject_cast<QDialog*>(watched);
        // The about box opened from the menu has the same object name, and only its close button
        // tells it from the splash.
        if (event->type() == QEvent::Show && about && about->objectName() == QLatin1String("FrmAbout")
            && !about->findChild<QWidget*>(QStringLiteral("BtnClose"))) {
            Seen = true;
            // The click is delivered later from the event queue, and the splash may be gone by
            // then; the QPointer turns null in that case.
            QPointer<QDialog> splash = about;
            // Clicked once its show has been handled: queued, not timed.
            QMetaObject::invokeMethod(
                this,
                [splash] {
                    if (splash)
                        QTest::mouseClick(splash->findChild<QLabel*>(QStringLiteral("ImgAbout")), Qt::LeftButton);
                },
                Qt::QueuedConnection);
        }
        // Nothing is swallowed: the splash still receives its own show event.
        return false;
    }
};

TEST_F(MainWindowTest, TheSplashShowsTheAboutBoxBeforeTheNewDialog)
{
    // Has to exist before Start, or the splash would appear unseen.
    SplashWatch watch;
    modal.Then([&watch](QDialog&) {
        // Checked while the New dialog is up, which proves the order: the splash came first.
        EXPECT_TRUE(watch.Seen);
        return int(QDialog::Rejected);
    });
    Start(ProjectPluginFolder(), {}, 600000);  // closed by the click, long before its delay
    EXPECT_EQ(modal.Shown, QStringList{"FrmNewProject"});
}

// The splash waits on its own timer, not in an event loop of the start-up's: while it shows,
// control is back in the caller's loop, and a window closed then goes without any start-up step
// running on after it. (A start-up loop would hold the caller until the splash's delay ends,
// then ask for a project.)
TEST_F(MainWindowTest, AWindowClosedDuringTheSplashStartsNothing)
{
    TMainWindowOptions options;
    options.PluginFolder = ProjectPluginFolder();
    options.SplashMilliseconds = 60000;
    options.LanguageFolder = TempPath(QStringLiteral("NoLanguages"));
    options.ShowModal = [this](QDialog& d) { return modal(d); };
    window = std::make_unique<TFrmPrincipal>(options);
    QPointer<QWidget> splash;
    const auto shown = [&] {
        if (!splash)
            splash = window->findChild<TFrmAbout*>();
        return splash && splash->isVisible();
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitFor(shown, 30000));
    window.reset();
    EXPECT_TRUE(splash.isNull());
    QCoreApplication::processEvents();
    EXPECT_TRUE(modal.Shown.isEmpty());
}

TEST_F(MainWindowTest, TheAboutBoxShowsTheProgramVersionAndClosesOnReturn)
{
    StartWithNewProject();
    QString version;
    modal.Then([&version](QDialog& d) {
        version = d.findChild<QLabel*>(QStringLiteral("LblVersion"))->text();
        EXPECT_NE(d.findChild<QWidget*>(QStringLiteral("BtnClose")), nullptr);
        EXPECT_FALSE(d.findChild<QLabel*>(QStringLiteral("ImgAbout"))->pixmap().isNull());
        d.show();
        // The key goes to the dialog itself, which has to be visible first; afterwards it must
        // have closed.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    Trigger(Act().ActAbout);
    EXPECT_EQ(modal.Shown.last(), QStringLiteral("FrmAbout"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << version.toStdString();
}

TEST_F(MainWindowTest, ANewProjectOfTheSameTypeRecreatesTheValuesForm)
{
    StartWithNewProject(TestPluginFolder("rename"));
    auto* panel = window->findChild<TFormPanel*>(QStringLiteral("PnlPictureOption"));
    // Turns null when the form is destroyed, so the old form's release can be checked without
    // touching freed memory.
    QPointer<QWidget> before = panel->CurrentForm();
    ASSERT_FALSE(before.isNull());
    modal.Then(ChooseProjectType(0));
    Trigger(Act().ActFileNew);  // unchanged: no question
    EXPECT_TRUE(before.isNull());  // released by the plug-in
    ASSERT_NE(panel->CurrentForm(), nullptr);
    // The new form must be placed inside the panel; a form without a parent would be a window of
    // its own.
    EXPECT_EQ(panel->CurrentForm()->parentWidget(), panel);
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

// A program folder with two project types: the rename-like plug-in and another one.
class TwoTypesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Copies one library from each of two test folders into the temporary folder, which then
        // serves as the plug-in folder. QFile::copy does not overwrite, so the two file names must
        // differ.
        for (const QString& library : {TestPluginFolder("rename") + QStringLiteral("/PlgTestRen.so"),
                                       TestPluginFolder("mixed") + QStringLiteral("/PlgSameTypeA.so")})
            ASSERT_TRUE(QFile::copy(library, TempPath(QFileInfo(library).fileName())));
    }
    // Gives the plug-in's position in the manager's list, which is also its row in the New dialog,
    // or -1 when no plug-in has that name.
    int RowOf(const char* name) const
    {
        const QList<ITesseraPlugIn*> plugins = window->PluginManager().Plugins();
        for (int i = 0; i < plugins.size(); ++i)
            if (plugins[i]->GetPluginName() == QLatin1String(name))
                return i;
        return -1;
    }
};

struct CarryCase {
    const char* name;
    // Compared with GetPluginName() to find the row, so it must be the plug-in's displayed name.
    const char* secondType;
    // Whether the question about keeping the previous files comes after the one about saving.
    bool asked;
    // Reply to that question; not queued when asked is false, hence mrNone in that row.
    TModalResult answer;
    int carried;  // children of the new project's root
};
void PrintTo(const CarryCase& row, std::ostream* os) { *os << row.name; }

class CarryFilesTest : public TwoTypesTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarryFilesTest, ANewProjectOfAnotherTypeOffersThePreviousFiles)
{
    const CarryCase& c = GetParam();
    // RowOf needs the window's plug-in list, which does not exist before Start, so the row is
    // worked out inside the handler when the dialog opens.
    modal.Then([this](QDialog& d) { return ChooseProjectType(RowOf("Rename and Organize"))(d); });
    Start(tempDir.path());
    ASSERT_NE(window->CurrentPlugin(), nullptr);
    // Makes the project modified, which brings up the save question, and gives it one folder that
    // can be carried over.
    Trigger(Act().ActAddDirectory);
    dialogs.Answers = {mrNo};  // do not save the first project
    // Queued only when the second question is expected, so the number of answers matches the
    // number of boxes.
    if (c.asked)
        dialogs.Answers.push_back(c.answer);
    modal.Then([this, &c](QDialog& d) { return ChooseProjectType(RowOf(c.secondType))(d); });
    Trigger(Act().ActFileNew);
    EXPECT_EQ(window->CurrentPlugin()->GetPluginName(), QString::fromUtf8(c.secondType));
    const QStringList expected = c.asked ? QStringList{QStringLiteral("Le projet a été modifié \r\nVoulez-vous enregistrer le fichier?"),
                                                       QStringLiteral("Voulez-vous ajouter les fichiers du projet précédement ouvert?")}
                                         : QStringList{QStringLiteral("Le projet a été modifié \r\nVoulez-vous enregistrer le fichier?")};
    EXPECT_EQ(dialogs.AskedTexts(), expected);
    ASSERT_NE(Root(), nullptr);
    // The new project starts with an empty root. Only "OtherTypeYes" brings the one folder along,
    // giving 1; the other two rows give 0.
    EXPECT_EQ(Root()->ChildCount(), c.carried);
    if (c.carried) {  // with the new plug-in's value names
        EXPECT_EQ(Root()->Child(0)->Data.Values, QStringLiteral("Mask=Dossier"));
    }
}

INSTANTIATE_TEST_SUITE_P(Types, CarryFilesTest,
                         ::testing::Values(CarryCase{"SameType", "Rename and Organize", false, mrNone, 0},
                                           CarryCase{"OtherTypeYes", "Same A", true, mrYes, 1},
                                           CarryCase{"OtherTypeNo", "Same A", true, mrNo, 0}),
                         RowName{});

// The folder tree is filled lazily while the window is laid out, and the panes shrink later
// (a smaller window, the photo panel of a new project): the stored explorer folder (the file
// system's last top folder, at the tree's bottom) must stay selected and on screen.
TEST_F(MainWindowTest, TheFolderTreeShowsTheStoredFolder)
{
    const QStringList top = QDir(QDir::rootPath()).entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(top.isEmpty());
    const QString folder = QDir::rootPath() + top.last();
    QSettings().setValue(QStringLiteral("FrmPrincipal/Explorer.Folder"), folder);
    modal.Then([](QDialog&) { return int(QDialog::Rejected); });
    Start();
    auto* tree = window->findChild<QTreeView*>(QStringLiteral("LstRepertoire"));
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    const auto shown = [&] {
        const QModelIndex index = model->index(folder);
        const QRect row = tree->visualRect(index);
        return tree->currentIndex() == index && model->rowCount(index.parent()) >= top.size() && row.isValid() &&
               row.top() >= 0 && row.bottom() < tree->viewport()->height();
    };
    EXPECT_TRUE(QTest::qWaitFor(shown, 30000)) << "at start " << folder.toStdString();
    const int tall = tree->viewport()->height();
    // The photo panel gives up its room first, down to its smallest size: the tree then shrinks.
    const QWidget* photoPanel = window->findChild<QWidget*>(QStringLiteral("PnlPhotoPanel"));
    const int spare = photoPanel->height() - photoPanel->minimumHeight();
    window->resize(window->width(), window->height() - spare - tall + 120);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->viewport()->height() < tall && shown(); }, 30000)) << "shrunk";
}



} // namespace
