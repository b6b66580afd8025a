// The target's name rules: names fitted to a Windows disk, lengths in its units, letter case,
// and the kind of file system a folder lies on, read from real mounts where the machine allows.
#include "platform/fsnames/FileSystemNames.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>

using namespace FileSystemNames;

TEST(FileSystemNamesTest, FitsNamesToWindowsRules)
{
    // Replaced names each offending character once, in order of appearance: "a::b.jpg" gives two
    // underscores but a single ":". Trailing dots and blanks are replaced one for one, so "name .
    // " ends in three underscores, or are dropped when the replacement is empty. A reserved name
    // gets its underscore before the first dot, as in "Lpt9_.tar.gz". "nul." with no replacement
    // first loses its dot, is then reserved, and still gets an underscore. A replacement that
    // Windows would refuse itself, "?" or "a/b", gives way to "_".
    const struct {
        const char* name;
        QString replacement;
        QString fitted;
        QString replaced;
        bool trailing, reserved;
    } rows[] = {
        {"12:30.jpg", QStringLiteral("_"), QStringLiteral("12_30.jpg"), QStringLiteral(":"), false, false},
        {"a<b>c\"d\\e|f?g*h.jpg", QStringLiteral("_"), QStringLiteral("a_b_c_d_e_f_g_h.jpg"), QStringLiteral("<>\"\\|?*"), false, false},
        {"tab\there\x01.jpg", QStringLiteral("-"), QStringLiteral("tab-here-.jpg"), QStringLiteral("\t\x01"), false, false},
        {"a::b.jpg", QStringLiteral("_"), QStringLiteral("a__b.jpg"), QStringLiteral(":"), false, false},
        {"name.", QStringLiteral("_"), QStringLiteral("name_"), QString(), true, false},
        {"name . ", QStringLiteral("_"), QStringLiteral("name___"), QString(), true, false},
        {"name. ", QString(), QStringLiteral("name"), QString(), true, false},
        {"CON.jpg", QStringLiteral("_"), QStringLiteral("CON_.jpg"), QString(), false, true},
        {"con", QStringLiteral("_"), QStringLiteral("con_"), QString(), false, true},
        {"Lpt9.tar.gz", QStringLiteral("_"), QStringLiteral("Lpt9_.tar.gz"), QString(), false, true},
        {"nul.", QString(), QStringLiteral("nul_"), QString(), true, true},
        {"COM0.jpg", QStringLiteral("_"), QStringLiteral("COM0.jpg"), QString(), false, false},
        {"CONSOLE.jpg", QStringLiteral("_"), QStringLiteral("CONSOLE.jpg"), QString(), false, false},
        {"x:y.jpg", QStringLiteral("?"), QStringLiteral("x_y.jpg"), QStringLiteral(":"), false, false},
        {"x:y.jpg", QStringLiteral("a/b"), QStringLiteral("x_y.jpg"), QStringLiteral(":"), false, false},
        {"été 2024.jpg", QStringLiteral("_"), QStringLiteral("été 2024.jpg"), QString(), false, false},
        {"..", QStringLiteral("_"), QStringLiteral(".."), QString(), false, false},
    };
    for (const auto& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        const TFittedName fitted = Fit(name, WindowsRules(), row.replacement);
        EXPECT_EQ(fitted.Name, row.fitted) << row.name;
        EXPECT_EQ(fitted.Replaced, row.replaced) << row.name;
        EXPECT_EQ(fitted.Trailing, row.trailing) << row.name;
        EXPECT_EQ(fitted.Reserved, row.reserved) << row.name;
        // Changed must agree with a plain comparison, so a caller can rely on it; ".." and
        // "COM0.jpg" come through unchanged.
        EXPECT_EQ(fitted.Changed(), fitted.Name != name) << row.name;
        // Guards against a fix for one rule breaking another, such as a dropped dot that uncovers
        // a reserved name.
        EXPECT_EQ(Fit(fitted.Name, WindowsRules(), row.replacement).Name, fitted.Name) << "fitted once is fitted: " << row.name;
        // A Linux disk takes every one of them as it is.
        EXPECT_EQ(Fit(name, RulesOf(TFileSystemKind::Posix), row.replacement).Name, name) << row.name;
    }
}

TEST(FileSystemNamesTest, LengthAndCaseFollowTheFileSystem)
{
    // 200 accented letters are 400 bytes but 200 UTF-16 units; an emoji is two units.
    const QString accented(200, QChar(0xE9));
    // 128 pairs make 256 units, one more than the 255 that FAT, exFAT and NTFS allow, while the
    // 200 accented letters stay below it.
    QString emojis;
    for (int i = 0; i < 128; ++i)
        emojis += QString::fromUtf8("\xF0\x9F\x93\xB7");
    // Posix, Nfs and CaseFolded expect false for both names although they take 400 and 512 bytes
    // in UTF-8: TooLong does not report byte lengths for these kinds. CaseFolded differs from
    // Posix only in its last column.
    const struct {
        TFileSystemKind kind;
        bool accentedTooLong, emojisTooLong, caseBlind;
    } rows[] = {
        {TFileSystemKind::Posix, false, false, false},      {TFileSystemKind::Nfs, false, false, false},
        {TFileSystemKind::CaseFolded, false, false, true}, {TFileSystemKind::Fat, false, true, true},
        {TFileSystemKind::ExFat, false, true, true},        {TFileSystemKind::Ntfs, false, true, true},
        {TFileSystemKind::Smb, false, true, true},
    };
    for (const auto& row : rows) {
        const TFileNameRules& rules = RulesOf(row.kind);
        EXPECT_EQ(TooLong(accented, rules), row.accentedTooLong) << int(row.kind);
        EXPECT_EQ(TooLong(emojis, rules), row.emojisTooLong) << int(row.kind);
        // The keys are equal exactly where letter case does not count, so two names that would be
        // one file can be found by comparing keys.
        EXPECT_EQ(CompareKey(QStringLiteral("IMG_01.JPG"), rules) == CompareKey(QStringLiteral("img_01.jpg"), rules),
                  row.caseBlind)
            << int(row.kind);
    }
    // With joins the rules of two file systems into rules that satisfy both. Windows rules already
    // ignore case, so case folding adds nothing to them; plain Posix adds nothing to case folding.
    EXPECT_EQ(RulesOf(TFileSystemKind::CaseFolded).With(WindowsRules()), WindowsRules());
    EXPECT_EQ(RulesOf(TFileSystemKind::Posix).With(RulesOf(TFileSystemKind::CaseFolded)), RulesOf(TFileSystemKind::CaseFolded));
}

TEST(FileSystemNamesTest, KindFromTheMountTable)
{
    // The type word decides whenever it is known, in any letter case, even with a magic number of
    // 0. "fuseblk" and "fuse" share one magic number yet differ in kind, so that number alone must
    // not be read as NTFS. With neither word nor number known, the answer is Posix.
    const struct {
        const char* type;
        quint64 magic;
        TFileSystemKind kind;
    } rows[] = {
        {"vfat", 0, TFileSystemKind::Fat},          {"msdos", 0, TFileSystemKind::Fat},
        {"exfat", 0, TFileSystemKind::ExFat},       {"ntfs3", 0, TFileSystemKind::Ntfs},
        {"ntfs", 0, TFileSystemKind::Ntfs},         {"fuseblk", 0x65735546, TFileSystemKind::Ntfs},
        {"cifs", 0, TFileSystemKind::Smb},          {"smb3", 0, TFileSystemKind::Smb},
        {"nfs4", 0, TFileSystemKind::Nfs},          {"ext4", 0xEF53, TFileSystemKind::Posix},
        {"tmpfs", 0x01021994, TFileSystemKind::Posix}, {"VFAT", 0, TFileSystemKind::Fat},
        // No word known: the magic number tells.
        {"", 0x4d44, TFileSystemKind::Fat},         {"", 0x2011BAB0, TFileSystemKind::ExFat},
        {"", 0xFE534D42, TFileSystemKind::Smb},     {"", 0x6969, TFileSystemKind::Nfs},
        {"fuse", 0x65735546, TFileSystemKind::Posix}, {"", 0, TFileSystemKind::Posix},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KindOfMount(row.type, row.magic), row.kind) << row.type << " " << row.magic;
}

// The seam is set through a free function and so outlives the test that set it. Each test here
// ends by emptying it; otherwise the next one would get answers meant for another folder.
class FileSystemKindTest : public TempDirTest {
protected:
    void TearDown() override { SetKindSeam({}); }
};

TEST_F(FileSystemKindTest, SeamAnswersForAFolderAndItsFolderToBeMade)
{
    const QString fat = TempPath(QStringLiteral("card"));
    QDir().mkpath(fat);
    // The path is captured by value because the function is kept after this statement. Returning
    // nullopt passes the question on to the real file system.
    SetKindSeam([fat](const QString& folder) -> std::optional<TFileSystemKind> {
        if (folder == fat)
            return TFileSystemKind::Fat;
        return std::nullopt;
    });
    EXPECT_EQ(KindOf(fat), TFileSystemKind::Fat);
    // Neither "2024" nor "05" exists, and the seam knows only the exact path of the card, so
    // KindOf has to climb to the nearest folder that gives an answer.
    EXPECT_EQ(KindOf(fat + QStringLiteral("/2024/05")), TFileSystemKind::Fat) << "a folder to be made is where it will be";
    // Compared with the system's temporary folder instead of a fixed kind, since that disk differs
    // from machine to machine.
    EXPECT_EQ(KindOf(tempDir.path()), KindOf(QDir::tempPath())) << "elsewhere the disk answers";
}

TEST_F(FileSystemKindTest, FatImage)
{
    const QString mount = TempPath(QStringLiteral("fat"));
    // An 8 MiB image, formatted and mounted for this test. Where that cannot be done the test is
    // skipped, not failed, and gives the reason.
    const TImageMount image(TempPath(QStringLiteral("fat.img")), 8 << 20, {QStringLiteral("mkfs.vfat")}, mount);
    if (!image.Mounted())
        GTEST_SKIP() << "no FAT image on this machine: " << image.Reason().toStdString();
    // No seam is set here, so the answer comes from the mount itself.
    EXPECT_EQ(KindOf(mount), TFileSystemKind::Fat);
    EXPECT_EQ(KindOf(mount + QStringLiteral("/DCIM/new")), TFileSystemKind::Fat);
}

TEST_F(FileSystemKindTest, CaseFoldedExt4Folder)
{
    const QString mount = TempPath(QStringLiteral("ext4"));
    // The casefold feature only allows folders to ignore case; each folder still has to be
    // switched over, which chattr does below.
    const TImageMount image(TempPath(QStringLiteral("ext4.img")), 16 << 20,
                            {QStringLiteral("mkfs.ext4"), QStringLiteral("-q"), QStringLiteral("-O"), QStringLiteral("casefold")},
                            mount);
    if (!image.Mounted())
        GTEST_SKIP() << "no case-folding ext4 image on this machine: " << image.Reason().toStdString();
    const QString folded = mount + QStringLiteral("/folded");
    QDir().mkpath(folded);
    // ext4 takes this flag only on an empty folder, so it is set before anything is put inside.
    ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+F"), folded}), 0);
    // Both folders lie on the same ext4 mount and give different answers, so the mount's type is
    // not enough: the folder's own flag has to be looked at.
    EXPECT_EQ(KindOf(mount), TFileSystemKind::Posix);
    EXPECT_EQ(KindOf(folded), TFileSystemKind::CaseFolded);
    // A new folder on ext4 inherits the flag from its parent, so the nearest existing folder
    // answers for the ones still to be made.
    EXPECT_EQ(KindOf(folded + QStringLiteral("/to/be/made")), TFileSystemKind::CaseFolded);
}
