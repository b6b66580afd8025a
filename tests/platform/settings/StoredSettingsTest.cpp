/*
 * Checks that the setting keys keep finding values under the names and in the forms a settings
 * file already uses. Most tests write INI text to a temporary file, open it with QSettings and
 * read it through the keys, which supply a default where the file has no usable value. One test
 * writes through the keys and reads a copy back, and the last uses the program's default QSettings
 * instead of a given file.
 */
#include "platform/settings/StoredSettings.h"
#include "tests/support/TestSupport.h"

#include <QFile>

namespace {

class StoredSettingsTest : public TempDirTest {
protected:
    // The text is on disk before the path is returned, so a QSettings built on the result can
    // parse it at once; without a text the file is empty.
    QString File(const char* name, const QByteArray& text = {})
    {
        const QString path = TempPath(QString::fromLatin1(name));
        WriteTestFile(path, text);
        return path;
    }
};

// A settings file as the program has always written it: group and key names, and the
// forms QSettings gives numbers, truth values, one-item lists and bytes in a file.
const QByteArray EarlierFile = "[General]\n"
                               "language=Fran\xc3\xa7" "ais\n"
                               "\n"
                               "[FrmPrincipal]\n"
                               "Explorer.Folder=\"/home/me/Photos, 2004\"\n"
                               "Geometry=\"@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3,\\0 =)\"\n"
                               "MnuThumbnails=MnuList\n"
                               "PnlFichier.Height=250\n"
                               "\n"
                               "[JvMRUManager1]\n"
                               "Folders=/p, /q r\n"
                               "\n"
                               "[MruManager]\n"
                               "Files=/p/a.mrn\n"
                               "\n"
                               "[Ren]\n"
                               "Action=Move\n"
                               "\n"
                               "[Sort]\n"
                               "BtrAscending_Checked=false\n"
                               "ChkRecursif_Checked=true\n"
                               "CmbCriteria_ItemIndex=3\n";

} // namespace

TEST_F(StoredSettingsTest, AFileOfAnEarlierVersionReadsTheSame)
{
    const QSettings file(File("earlier.conf", EarlierFile), QSettings::IniFormat);
    using namespace MainWindowSettings;
    EXPECT_EQ(Language.Read(file), QString::fromUtf8("Français"));
    EXPECT_EQ(ExplorerFolder.Read(file), QStringLiteral("/home/me/Photos, 2004"));
    // The length is given because the bytes hold zeros: without it the literal would end after its
    // first four bytes.
    EXPECT_EQ(Geometry.Read(file), QByteArray("\x01\xd9\xd0\xcb\x00\x03,\x00 =", 10));
    // The constant and the stored name differ: FileListView reads FrmPrincipal/MnuThumbnails.
    // Changing the stored name would lose the value in existing files.
    EXPECT_EQ(FileListView.Read(file), QStringLiteral("MnuList"));
    EXPECT_EQ(FichierHeight.Read(file), 250);
    // An unquoted comma separates items, while the quoted one in Explorer.Folder above stays part
    // of a single text.
    EXPECT_EQ(RecentFolders.Read(file), (QStringList{"/p", "/q r"}));
    EXPECT_EQ(RecentProjects.Read(file), QStringList{"/p/a.mrn"});  // one item is stored as plain text
    EXPECT_EQ(RenameSettings::Action.Read(file), QStringLiteral("Move"));
    EXPECT_FALSE(SortSettings::Ascending.Read(file));
    EXPECT_TRUE(SortSettings::Recursive.Read(file));
    EXPECT_EQ(SortSettings::Criteria.Read(file), 3);
    // What the file does not hold has its default.
    EXPECT_EQ(PhotosWidth.Read(file), 300);
    EXPECT_FALSE(ClassifySettings::BreakExistingDirectory.IsStored(file));
    EXPECT_EQ(ClassifySettings::ElapsedHours.Read(file), 24);
}

TEST_F(StoredSettingsTest, ValuesComeBackFromTheFileAsTheirType)
{
    struct Row {
        // A reference to the common type lets keys of different value types share one table.
        const TSettingKey& setting;
        QVariant value;
    };
    // Several values would expose a loss: ElapsedHours has the default 24 and Ascending true, so 0
    // and false must really come from the file, and the empty CopyDirectory must still count as
    // stored.
    const Row rows[] = {
        {MainWindowSettings::FichierHeight, 250},
        {MainWindowSettings::Language, QString::fromUtf8("Fran\u00e7ais")},
        {MainWindowSettings::ExplorerFolder, QStringLiteral("/p/a, b;c=d")},
        {MainWindowSettings::Geometry, QByteArray("\x00\xff,\n@", 5)},
        {MainWindowSettings::RecentProjects, QStringList{"/p/a.mrn"}},
        {MainWindowSettings::RecentFolders, QStringList{"/p", "/q, r", ""}},
        {SortSettings::Recursive, true},
        {SortSettings::Ascending, false},
        {ClassifySettings::ElapsedHours, 0},
        {RenameSettings::CopyDirectory, QString()},
    };
    const QString written = File("written.conf");
    {
        // The inner block destroys this object, which writes its pending changes to disk; copied
        // earlier, the file could still be empty.
        QSettings file(written, QSettings::IniFormat);
        for (const Row& row : rows)
            row.setting.WriteValue(file, row.value);
    }
    // A copy is parsed from its text, not taken from the writer's cache.
    const QString copy = TempPath(QStringLiteral("copy.conf"));
    ASSERT_TRUE(QFile::copy(written, copy));
    const QSettings file(copy, QSettings::IniFormat);
    for (const Row& row : rows) {
        EXPECT_TRUE(row.setting.IsStored(file)) << row.setting.Path().toStdString();
        EXPECT_EQ(row.setting.ReadValue(file), row.value) << row.setting.Path().toStdString();
    }
}

TEST_F(StoredSettingsTest, MissingOrForeignValuesGiveTheDefault)
{
    const QSettings empty(File("empty.conf"), QSettings::IniFormat);
    EXPECT_FALSE(MainWindowSettings::FichierHeight.IsStored(empty));
    EXPECT_EQ(MainWindowSettings::FichierHeight.Read(empty), 233);
    EXPECT_EQ(MainWindowSettings::FileListView.Read(empty), QStringLiteral("MnuThumbnails80x80"));
    EXPECT_TRUE(MainWindowSettings::RecentProjects.Read(empty).isEmpty());
    EXPECT_TRUE(SortSettings::Ascending.Read(empty));
    EXPECT_EQ(RenameSettings::ConflictFile.Read(empty), QStringLiteral("Stop"));

    const QSettings edited(File("edited.conf", "[FrmPrincipal]\nPnlFichier.Height=tall\n"), QSettings::IniFormat);
    // IsStored tells only that the key is present. The text "tall" is no number, so Read gives the
    // default 233, not the 0 of a failed conversion.
    EXPECT_TRUE(MainWindowSettings::FichierHeight.IsStored(edited));
    EXPECT_EQ(MainWindowSettings::FichierHeight.Read(edited), 233);
}

TEST_F(StoredSettingsTest, WithoutAFileTheUsersSettingsAreUsed)
{
    MainWindowSettings::PreviewWidth.Write(201);
    // Reading by the literal path checks the stored group and key name too, which a round trip
    // through the key alone would not.
    EXPECT_EQ(QSettings().value(QStringLiteral("FrmPrincipal/PnlPreview.Width")).toInt(), 201);
    EXPECT_EQ(MainWindowSettings::PreviewWidth.Read(), 201);
}
