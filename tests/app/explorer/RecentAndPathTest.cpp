// The recent explorer folders and the reading of the path box, without any widget.

#include "app/explorer/FolderPath.h"
#include "app/explorer/RecentFolders.h"
#include "tests/app/explorer/ExplorerTestSupport.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

namespace {

// Rows of folders are added to a TRecentFolders, and its list is checked twice: in memory, then
// through QSettings by a second object that knows only what the first one stored. A separate test
// writes the settings by hand, so loading must tidy a list that Add did not build. The path box
// tests lay out real folders and one file, then resolve typed texts against a current folder. An
// empty TFolderTarget there stands for a text that leads nowhere.
QStringList Numbered(int count)
{
    QStringList folders;
    for (int i = 1; i <= count; ++i)
        folders << QStringLiteral("/photos/%1").arg(i);
    return folders;
}

struct RecentRow {
    std::string name;
    QStringList added;     // in order
    QStringList expected;  // newest first
    friend void PrintTo(const RecentRow& row, std::ostream* os) { *os << row.name; }
};

class RecentFoldersTest : public ::testing::TestWithParam<RecentRow> {};

TEST_P(RecentFoldersTest, KeepsNewestFirstOnceEachAndStoresThem)
{
    const RecentRow& row = GetParam();
    TRecentFolders recent;
    for (const QString& folder : row.added)
        recent.Add(folder);
    EXPECT_EQ(recent.Folders(), row.expected);
    // value(0) gives an empty string for an empty list, so the "empty" row also requires Latest()
    // to answer empty instead of failing.
    EXPECT_EQ(recent.Latest(), row.expected.value(0));

    // Nothing here clears the settings between rows, so Store must replace the previous row's
    // list, even with an empty one.
    recent.Store();
    TRecentFolders reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.Folders(), row.expected);
}

// Adding /a, /b, /a gives /b, /a: a folder added again does not move to the front. /a/b/ and
// /a/./b count as one folder because both reduce to /a/b. Of the twelve numbered folders, 1 and 2
// are the oldest and drop out.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecentFoldersTest,
    ::testing::Values(
        RecentRow{"empty", {}, {}},
        RecentRow{"newest_first", {"/a", "/b"}, {"/b", "/a"}},
        RecentRow{"duplicate_keeps_its_place", {"/a", "/b", "/a"}, {"/b", "/a"}},
        RecentRow{"same_folder_spelt_twice", {"/a/b/", "/a/./b"}, {"/a/b"}},
        RecentRow{"blank_ignored", {"/a", "  ", ""}, {"/a"}},
        RecentRow{"ten_at_most", Numbered(12),
                  {"/photos/12", "/photos/11", "/photos/10", "/photos/9", "/photos/8", "/photos/7", "/photos/6",
                   "/photos/5", "/photos/4", "/photos/3"}}),
    RowName());

TEST(RecentFoldersStored, HandEditedListLosesDuplicatesAndExtras)
{
    // Thirteen entries, twelve of them distinct. Loading keeps the stored order, so the second /a
    // goes and /photos/1 moves up to third place, then the tail is cut at Maximum.
    QSettings().setValue(QStringLiteral("JvMRUManager1/Folders"), QStringList{"/a", "/b", "/a"} + Numbered(10));
    TRecentFolders recent;
    recent.Load();
    ASSERT_EQ(recent.Folders().size(), TRecentFolders::Maximum);
    EXPECT_EQ(recent.Folders().mid(0, 3), (QStringList{"/a", "/b", "/photos/1"}));
    QSettings().remove(QStringLiteral("JvMRUManager1"));
}

class FolderPathTest : public ExplorerTest {};

TEST_F(FolderPathTest, ReadsWhatUsersType)
{
    // Symbolic links are resolved here, so the expected paths built from root are in canonical
    // form.
    const QString root = QDir(tempDir.path()).canonicalPath();
    QDir().mkpath(root + "/Vacances 2024/été");
    WriteTestFile(root + "/Vacances 2024/été/img.jpg", "x");
    const QString summer = root + "/Vacances 2024/été";
    // An expected value of {} leaves both Folder and File empty. Only the row that names a file
    // expects File to be filled.
    struct Row {
        const char* name;
        QString text;
        TFolderTarget expected;
    } rows[] = {
        {"absolute", summer, {summer, {}}},
        {"trailing_separator_and_blanks", "  " + summer + "/  ", {summer, {}}},
        {"relative_to_current", QStringLiteral("été"), {summer, {}}},
        {"parent", QStringLiteral(".."), {root, {}}},
        {"file_url", QString::fromLatin1(QUrl::fromLocalFile(summer).toEncoded()), {summer, {}}},
        {"file_gives_its_folder", summer + "/img.jpg", {summer, summer + "/img.jpg"}},
        {"home", QStringLiteral("~"), {QDir::cleanPath(QDir::homePath()), {}}},
        {"missing", root + "/nowhere", {}},
        {"blank", QStringLiteral("   "), {}},
        {"remote_url", QStringLiteral("https://example.org/photos"), {}},
    };
    for (const Row& row : rows) {
        // The second argument is the folder relative texts start from: "été" leads to its
        // subfolder and ".." to root.
        const TFolderTarget got = ResolveFolderPath(row.text, root + "/Vacances 2024");
        EXPECT_EQ(got.Folder, row.expected.Folder) << row.name;
        EXPECT_EQ(got.File, row.expected.File) << row.name;
    }
}

TEST(FolderAncestryTest, ListsFromTheTop)
{
    // The trailing separator must not add a fourth entry, and the root alone must give one entry,
    // not two.
    EXPECT_EQ(FolderAncestry(QStringLiteral("/usr/share/")), (QStringList{"/", "/usr", "/usr/share"}));
    EXPECT_EQ(FolderAncestry(QStringLiteral("/")), QStringList{"/"});
}

} // namespace
