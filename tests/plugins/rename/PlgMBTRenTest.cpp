// The plug-in library as the host meets it: loaded from the output folder, reached only through
// RegisterPlugin and the contract.

#include "pluginapi/PlugInInterface.h"
#include "tests/pluginbase/PluginTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QLibrary>
#include <QRadioButton>
#include <memory>

namespace {

// Checks what the built plug-in answers when a host drives it. SetUp resolves the exported
// registration function, lets it create the object, initialises that object with a recording host
// and asks it for the plug-in interface. The tests then query that interface, or further ones
// obtained from the same object. The host is handed over by address, so it has to outlive the
// object.
class PlgMBTRenTest : public ::testing::Test {
protected:
    QLibrary library{OutputDir() + QStringLiteral("/PlgMBTRen.so")};
    TRecordingHost host;
    std::unique_ptr<IPlugInObject> object;
    // Obtained from the object and not deleted here; it must not be used once TearDown has reset
    // the object.
    ITesseraPlugIn* plugin = nullptr;

    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and the test body is skipped. TearDown still runs,
        // and resetting an empty pointer does nothing.
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        // The cast is unchecked: resolve only finds the symbol by name, and returns null when it
        // is absent, so the exported signature must match TRegisterPluginFunc.
        const auto registerPlugin = reinterpret_cast<TRegisterPluginFunc>(library.resolve(MBT_REGISTER_PLUGIN_SYMBOL));
        ASSERT_NE(registerPlugin, nullptr);
        object.reset(registerPlugin());
        ASSERT_TRUE(object);
        object->Initialize(nullptr, &host, QStringLiteral("CustomPlugin"));
        plugin = object->QueryTesseraPlugIn();
        ASSERT_NE(plugin, nullptr);
    }
    // The object's code lives in the library: it goes first.
    void TearDown() override { object.reset(); }
};

} // namespace

TEST_F(PlgMBTRenTest, AnswersItsIdentity)
{
    EXPECT_EQ(plugin->GetFileType(), "MarrowbyTools-Rename");
    EXPECT_EQ(plugin->GetPluginName(), "Rename and Organize");
    EXPECT_EQ(plugin->GetProjectTypeName(), "Marrowby Renamer");
    EXPECT_EQ(plugin->GetFileExtension(), "mrn");
    EXPECT_EQ(plugin->GetPluginCode(), "REN");
    EXPECT_TRUE(plugin->CaptionsFollowValues());
    const QImage bitmap = plugin->GetBitmap();
    EXPECT_EQ(bitmap.size(), QSize(65, 60));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
}

TEST_F(PlgMBTRenTest, ExportsItsContractVersionAndOffersTheRecountExtension)
{
    // The version is read straight from the library's exports, without going through the object,
    // and compared with the constant compiled into this test.
    const auto versionOf = reinterpret_cast<TPlugInVersionFunc>(library.resolve(MBT_PLUGIN_VERSION_SYMBOL));
    ASSERT_NE(versionOf, nullptr);
    EXPECT_EQ(versionOf(), TesseraPlugInVersion);
    IRecountControl* recount = object->QueryRecountControl();
    ASSERT_NE(recount, nullptr);
    EXPECT_FALSE(recount->SizeNeedsChildrenXml()) << "sizes come from the files alone";
}

TEST_F(PlgMBTRenTest, SupportedFilesByExtension)
{
    // Case is ignored, but the whole extension must match: "jp" and "G" are refused as mere
    // beginnings. A dot in a folder name, as in "/p.jpg/noext", gives the file no extension.
    const struct {
        const char* path;
        bool supported;
    } rows[] = {{"/p/a.jpg", true}, {"/p/a.JPEG", true}, {"/p/a.Gif", true},   {"/p/a.tga", true},
                {"/p/a.png", false}, {"/p/a.tif", false}, {"/p/noext", false}, {"/p.jpg/noext", false},
                {"/p/a.jp", false},  {"/p/a.", false},    {"/p/a.G", false},
                // Never rewritten: raw files, the HEIF family, clips.
                {"/p/a.CR2", false}, {"/p/a.dng", false}, {"/p/a.HEIC", false}, {"/p/a.avif", false},
                {"/p/a.MOV", false}, {"/p/a.mp4", false}};
    for (const auto& r : rows)
        EXPECT_EQ(plugin->IsSupportedFile(QString::fromLatin1(r.path)), r.supported) << r.path;
}

TEST_F(PlgMBTRenTest, ProjectFormThroughTheContract)
{
    QWidget* form = plugin->GetProjectForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(plugin->GetProjectForm(), form) << "created once";
    EXPECT_EQ(form->objectName(), "FrmRenameNewProject");
    EXPECT_EQ(plugin->GetRootCaption(), "Copie vers ");
    // Set after the form was created, so the values must reach the existing radio button as well
    // as the caption.
    plugin->SetProjectValues({}, {"Rename=True"});
    EXPECT_TRUE(form->findChild<QRadioButton*>("BtrRename")->isChecked());
    EXPECT_EQ(plugin->GetRootCaption(), "Renomme");
    // A headless run's choices name the root in its plan and log.
    IGenerationControl* control = object->QueryGenerationControl();
    ASSERT_NE(control, nullptr);
    control->SetRunOverrides({QStringLiteral("/cli"), QStringLiteral("move"), {}, {}, {}, {}});
    EXPECT_EQ(plugin->GetRootCaption(), "Deplace vers /cli");
    control->SetRunOverrides({});
    EXPECT_EQ(plugin->GetRootCaption(), "Renomme");
    // The move override has left the project's own choices alone: Rename is still the one chosen,
    // so Copy reads False.
    EXPECT_EQ(plugin->GetProjectValues().first(), "Copy=False");
    // New nodes take the enclosing folders' mask.
    ASSERT_NE(plugin->GetValueForm(), nullptr);
    EXPECT_EQ(plugin->GetValueForm()->objectName(), "FrmPictureParameter");
    EXPECT_EQ(plugin->GetDefaultNodeValues(false, QStringLiteral("/p/a.jpg")),
              "TypeFormula=D\r\nTypeFormulaDir=D\r\nFormula=\r\nFormulaDir=");
}
