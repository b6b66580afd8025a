/*
 * Loads real shared libraries through the plug-in manager and checks what it keeps, refuses,
 * reports and frees. The fixture tests copy the mixed libraries into a temporary folder, so that
 * files of other kinds can lie beside them; the plain tests point the manager straight at a
 * folder. Each test calls LoadPlugins first and then asks Plugins, FileOf or ObjectCount. Refused
 * libraries are seen through Qt's message handler, which WarningLog takes over while it lives.
 */
#include "app/pluginhost/PluginManager.h"
#include "app/project/ProjectFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cxxabi.h>
#include <dlfcn.h>
#include <typeinfo>

namespace {

// The macro has to expand to a string literal, since it is joined with the suffix at compile time.
const QString MixedDir = QStringLiteral(MBT_TEST_PLUGINS_DIR "/mixed");

// Hands a fixed plug-in list to the project code. Binding does nothing, so a test with this host
// covers the lookup of a plug-in and not its attachment to a project.
class HostOver : public IProjectHost {
public:
    explicit HostOver(QList<ITesseraPlugIn*> plugins) : m_plugins(std::move(plugins)) {}
    QList<ITesseraPlugIn*> LoadedPlugins() const override { return m_plugins; }
    void BindPlugin(ITesseraPlugIn*) override {}
    int ShowMissingFiles(const QStringList&, TMissingFilesMode) override { return 0; }

private:
    QList<ITesseraPlugIn*> m_plugins;
};

// A program folder holding the mixed libraries, a file that only looks like a library and a
// file of another kind.
class PluginManagerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The exact count stops the test when a library is missing from the build. A fatal failure
        // in SetUp also keeps gtest from running the test body.
        const QStringList libraries = QDir(MixedDir).entryList({QStringLiteral("*.so")}, QDir::Files);
        ASSERT_EQ(libraries.size(), 5) << "test plug-ins not built in " << MixedDir.toStdString();
        for (const QString& name : libraries)
            ASSERT_TRUE(QFile::copy(MixedDir + QLatin1Char('/') + name, TempPath(name)));
        WriteTestFile(TempPath(QStringLiteral("broken.so")), "not a library");
        WriteTestFile(TempPath(QStringLiteral("notes.txt")), "text");
    }
    // The two same-type libraries in the order the folder lists them.
    QStringList SameTypeInListingOrder() const
    {
        QStringList names;
        // QDirIterator returns entries in the order the file system gives them, while entryList
        // sorts by name, so the expected order has to be taken from the iterator.
        QDirIterator it(tempDir.path(), QDir::Files);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (name.startsWith(QLatin1String("PlgSameType")))
                names << name;
        }
        return names;
    }
    static QStringList FileNames(const TPluginManager& manager)
    {
        QStringList names;
        for (ITesseraPlugIn* plugin : manager.Plugins())
            names << QFileInfo(manager.FileOf(plugin)).fileName();
        return names;
    }
    // gtest builds a new fixture object for every test, so no loaded plug-in carries over from one
    // test to the next.
    TPluginManager manager;
};

TEST_F(PluginManagerTest, KeepsUsableObjectsAndOffersOnlyThoseWithTheInterfaceInListingOrder)
{
    manager.LoadPlugins(tempDir.path(), nullptr);
    // Kept: the object without the interface and the two same-type plug-ins. Skipped: no
    // export, a null object, a file that is no library, a file of another suffix.
    EXPECT_EQ(manager.ObjectCount(), 3);
    // Two names against three objects: Plugins leaves out the object that offers no interface,
    // although the manager keeps it.
    EXPECT_EQ(FileNames(manager), SameTypeInListingOrder());
}

TEST_F(PluginManagerTest, OpeningAFileOfASharedTypeFindsTheFirstListedPlugin)
{
    manager.LoadPlugins(tempDir.path(), nullptr);
    TMainMessages messages;
    TProject project(messages, RegionalSettings::French());
    HostOver host(manager.Plugins());
    TProjectFile file(project, &host);
    ITesseraPlugIn* found = file.FindPluginByFileType(QStringLiteral("Same-Type"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(QFileInfo(manager.FileOf(found)).fileName(), SameTypeInListingOrder().value(0));
    EXPECT_EQ(file.FindPluginByFileType(QStringLiteral("same-type")), nullptr);  // exact match only
}

TEST_F(PluginManagerTest, UnloadingFreesEveryObjectAndAllowsALaterLoad)
{
    manager.LoadPlugins(tempDir.path(), nullptr);
    manager.UnloadAll();
    EXPECT_EQ(manager.ObjectCount(), 0);
    EXPECT_TRUE(manager.Plugins().isEmpty());
    manager.LoadPlugins(tempDir.path(), nullptr);
    EXPECT_EQ(manager.Plugins().size(), 2);
}

// Qt's process-wide caches keep a plug-in's literal strings: its code must stay mapped.
TEST_F(PluginManagerTest, UnloadingKeepsTheLibraryMapped)
{
    manager.LoadPlugins(tempDir.path(), nullptr);
    ASSERT_FALSE(manager.Plugins().isEmpty());
    // The path is taken before UnloadAll, because afterwards the plug-in pointer no longer refers
    // to a live object.
    const QString file = manager.FileOf(manager.Plugins().first());
    manager.UnloadAll();
    // RTLD_NOLOAD loads nothing: it gives a handle only if the library is still mapped. That
    // handle counts as one more reference, which dlclose gives back.
    void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr) << "unmapped: " << file.toStdString();
    if (handle)
        dlclose(handle);
}

// Collects the warnings sent while it lives.
class WarningLog {
public:
    // The previous handler is kept and put back by the destructor, so later tests log as before.
    WarningLog() { m_previous = qInstallMessageHandler(&Collect); }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        Lines().clear();
    }
    // Static, because Qt takes a plain function as message handler and Collect has no object to
    // write to. Two logs alive at once would share these lines.
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            Lines() << text;
    }
    QtMessageHandler m_previous;
};

TEST(PluginManager, RefusesLibrariesOfAnotherContractVersionWithOneLineEach)
{
    const QString folder = QStringLiteral(MBT_TEST_PLUGINS_DIR "/versions");
    WarningLog log;
    TPluginManager manager;
    manager.LoadPlugins(folder, nullptr);
    EXPECT_EQ(manager.ObjectCount(), 0);
    const QString wanted = QStringLiteral("this program needs version %1").arg(TesseraPlugInVersion);
    const struct {
        const char* file;
        // The version the warning has to name. A library without a version export is expected to
        // be reported as version 1.
        int version;
    } rows[] = {{"PlgOlderContract.so", 1}, {"PlgNewerContract.so", TesseraPlugInVersion + 1}, {"PlgNoVersion.so", 1}};
    ASSERT_EQ(WarningLog::Lines().size(), std::size(rows)) << WarningLog::Lines().join(u'\n').toStdString();
    for (const auto& r : rows) {
        // With no matching line value(0) gives an empty string, so the checks below fail instead
        // of reading past the end.
        const QString line = WarningLog::Lines().filter(QLatin1String(r.file)).value(0);
        EXPECT_TRUE(line.startsWith(QDir::toNativeSeparators(folder + u'/' + QLatin1String(r.file)))) << r.file;
        // The comma belongs to the searched text: without it "version 1" would also match "version
        // 12".
        EXPECT_TRUE(line.contains(QStringLiteral("contract version %1,").arg(r.version))) << line.toStdString();
        EXPECT_TRUE(line.contains(wanted)) << line.toStdString();
    }
}

TEST(PluginManager, APluginsExceptionsAreOfTheProgramsOwnTypes)
{
    TPluginManager manager;
    manager.LoadPlugins(QStringLiteral(MBT_TEST_PLUGINS_DIR "/rename"), nullptr);
    ASSERT_EQ(manager.Plugins().size(), 1);
    TNodeSize size;
    try {
        manager.Plugins().first()->GetNodeSize(QStringLiteral("/p/a.error"), {}, {}, false, size);
        ADD_FAILURE() << "no exception";
    } catch (const EMarrowbyError& error) {
        EXPECT_EQ(error.Message(), "no size for /p/a.error");
        // One type information for both sides: matched by identity, not by comparing names.
        EXPECT_EQ(abi::__cxa_current_exception_type(), &typeid(EMarrowbyError));
    }
}

TEST(PluginManager, AMissingFolderLoadsNothing)
{
    TPluginManager manager;
    manager.LoadPlugins(QStringLiteral("/nonexistent/marrowby"), nullptr);
    EXPECT_EQ(manager.ObjectCount(), 0);
}

} // namespace
