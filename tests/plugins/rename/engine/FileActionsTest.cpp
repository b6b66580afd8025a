// The run's file operations on real files.
#include "platform/files/FileActions.h"
#include "platform/journal/FileFacts.h"
#include "plugins/rename/engine/Naming.h"
#include "tests/plugins/rename/engine/RenameRunSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace FileActions;

namespace {

// These tests call the file operations directly, with no project and no run around them. The
// operations that change files answer with a text: empty means done, anything else is the reason
// for the failure, so isEmpty() being false stands for a refusal.
class FileActionsTest : public TempDirTest {
protected:
    QString Make(const QString& name, const QByteArray& bytes)
    {
        const QString path = TempPath(name);
        WriteTestFile(path, bytes);
        return path;
    }
};

} // namespace

TEST_F(FileActionsTest, RenameReplacesOnlyWhenAsked)
{
    // The contents differ so that the bytes tell which file survived under which name.
    const QString a = Make(QStringLiteral("a"), "A"), b = Make(QStringLiteral("b"), "B");
    // A refused rename must leave both files as they were, which the next two reads check.
    EXPECT_FALSE(RenameInto(a, b, false).isEmpty());
    EXPECT_EQ(ReadTestFile(a), "A");
    EXPECT_EQ(ReadTestFile(b), "B");
    // With replacing allowed, b takes the bytes of a, and the name a is gone.
    EXPECT_EQ(RenameInto(a, b, true), QString());
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(ReadTestFile(b), "A");
    // b holds "A" by now. The move has to refuse an existing name just as the rename does, and c
    // keeps its own bytes.
    EXPECT_FALSE(MoveFile(b, Make(QStringLiteral("c"), "C"), false).isEmpty());
    EXPECT_EQ(ReadTestFile(TempPath(QStringLiteral("c"))), "C");
}

// Like cp -p: bytes, permissions and modification time; no temporary file left.
TEST_F(FileActionsTest, CopyKeepsTimeAndPermissions)
{
    const QString a = Make(QStringLiteral("a.jpg"), QByteArray(300000, 'x'));
    // Without a write permission the mode differs from what a newly made file usually gets, so a
    // copy that did not carry permissions over would show.
    QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup);
    // The start of 2006 in UTC: far enough back that the time at which the copy is made cannot
    // pass for it.
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1136073600);
    {
        // Opened for reading because the write permission was just taken away; setFileTime needs
        // an open file.
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QString copy = TempPath(QStringLiteral("out/copy.jpg"));
    QDir().mkpath(TempPath(QStringLiteral("out")));
    ASSERT_EQ(CopyFile(a, copy, false), QString());
    EXPECT_EQ(ReadTestFile(copy), ReadTestFile(a));
    EXPECT_EQ(QFileInfo(copy).lastModified(), old);
    // The mask leaves out Qt's separate owner flags and compares those of the user, the group and
    // others.
    EXPECT_EQ(QFileInfo(copy).permissions() & 0x0FFF, QFileInfo(a).permissions() & 0x0FFF);
    // Hidden files are listed as well, so a temporary file with a leading dot would be seen.
    EXPECT_EQ(QDir(TempPath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList({"copy.jpg"}));
    EXPECT_FALSE(CopyFile(a, copy, false).isEmpty()) << "an existing copy is not replaced";
    EXPECT_EQ(ReadTestFile(copy), ReadTestFile(a));
    const QString b = Make(QStringLiteral("b.jpg"), "B");
    // The file being replaced carries the permissions of a, without write access, and must still
    // give way when replacing is asked for.
    ASSERT_EQ(CopyFile(b, copy, true), QString());
    EXPECT_EQ(ReadTestFile(copy), "B");
    EXPECT_EQ(QDir(TempPath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList({"copy.jpg"}));
}

TEST_F(FileActionsTest, MoveToAnotherFileSystemChecksThenDeletes)
{
    const QString other = TempPath(QStringLiteral("other"));
    TScratchMount mount(other, QStringLiteral("size=1m"));
    // Mounting may not be possible on every machine; the test is then skipped rather than failed.
    if (!mount.Mounted())
        GTEST_SKIP() << "no second file system here";
    const QString a = Make(QStringLiteral("a.jpg"), QByteArray(200000, 'm'));
    // Read before the move, since the source no longer exists when the bytes are compared.
    const QByteArray bytes = ReadTestFile(a);
    // A rename cannot cross file systems, so the move has to copy the bytes and then delete the
    // source.
    ASSERT_EQ(MoveFile(a, other + QStringLiteral("/a.jpg"), false), QString());
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(ReadTestFile(other + QStringLiteral("/a.jpg")), bytes);
}

TEST_F(FileActionsTest, SameFileByPathOrInode)
{
    const QString a = Make(QStringLiteral("a"), "A");
    // A hard link gives the same inode a second name, which no comparison of paths could discover.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(TempPath(QStringLiteral("l"))).constData()), 0);
    EXPECT_TRUE(SameFile(a, a));
    EXPECT_TRUE(SameFile(a, TempPath(QStringLiteral("./a"))));
    EXPECT_TRUE(SameFile(a, TempPath(QStringLiteral("l"))));
    // Equal bytes do not make the same file: b also holds "A" but has its own inode.
    EXPECT_FALSE(SameFile(a, Make(QStringLiteral("b"), "A")));
    EXPECT_FALSE(SameFile(a, TempPath(QStringLiteral("missing"))));
}

// One look at a target tells what stands there, seen from the source: links lead where they
// point, and only the source's own name is the source; another name of its file is taken.
TEST_F(FileActionsTest, TargetLookTellsTakenNamesAndTheSourceItself)
{
    const QString a = Make(QStringLiteral("a"), "A");
    const QString link = TempPath(QStringLiteral("l")), upper = TempPath(QStringLiteral("A")),
                  symbolic = TempPath(QStringLiteral("s")), dangling = TempPath(QStringLiteral("d"));
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(link).constData()), 0);
    // On a file system that tells letter case apart, "A" is a name of its own: a hard link.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(upper).constData()), 0);
    ASSERT_TRUE(QFile::link(a, symbolic));
    // The link is made although nothing stands where it points.
    ASSERT_TRUE(QFile::link(TempPath(QStringLiteral("gone")), dangling));
    // The source's device and inode are read once and handed to each look below.
    const TFileFacts source = FileFacts::Stat(a);
    // The dangling link counts as taken, since its name is in use, but there is no file behind it
    // to compare. The hard links and the symbolic link lead to the source's file without being the
    // source's name.
    const struct {
        QString target;
        bool taken, isSource, sameFile;
    } rows[] = {{a, true, true, true},
                {TempPath(QStringLiteral("./a")), true, true, true},
                {link, true, false, true},
                {upper, true, false, true},
                {symbolic, true, false, true},
                {Make(QStringLiteral("b"), "A"), true, false, false},
                {dangling, true, false, false},
                {TempPath(QStringLiteral("missing")), false, false, false}};
    for (const auto& row : rows) {
        const TTargetLook look = LookAtTarget(a, row.target, source.Device, source.Inode);
        EXPECT_EQ(look.Taken, row.taken) << row.target.toStdString();
        EXPECT_EQ(look.IsSource, row.isSource) << row.target.toStdString();
        EXPECT_EQ(look.SameFile, row.sameFile) << row.target.toStdString();
    }
    // A source that is a symbolic link is never the file it leads to: renaming the link onto
    // that file would replace the photo with a link to itself.
    const TFileFacts through = FileFacts::Stat(symbolic);
    // SameFile alone cannot allow a rename onto the target: it is true here, while IsSource is
    // false.
    const TTargetLook look = LookAtTarget(symbolic, a, through.Device, through.Inode);
    EXPECT_TRUE(look.SameFile);
    EXPECT_FALSE(look.IsSource);
}

TEST_F(FileActionsTest, NamesNoFileMayCarry)
{
    // The limit is 255 bytes, not characters: 251 letters and ".jpg" just fit, 252 make 256. A
    // slash is reported with the same word as a control character.
    const struct {
        QString name;
        const char* problem;
    } rows[] = {{QStringLiteral("photo.jpg"), ""},
                {QStringLiteral(".hidden.jpg"), ""},
                {QStringLiteral("été 2005.jpg"), ""},
                {QString(), "empty-name"},
                {QStringLiteral("."), "dot-name"},
                {QStringLiteral(".."), "dot-name"},
                {QStringLiteral("a\tb.jpg"), "control"},
                {QStringLiteral("a/b.jpg"), "control"},
                {QString(251, QLatin1Char('x')) + QStringLiteral(".jpg"), ""},
                {QString(252, QLatin1Char('x')) + QStringLiteral(".jpg"), "too-long"},
                // 126 two-byte characters and ".jpg": 256 bytes on the disk.
                {QString(126, QChar(0xE9)) + QStringLiteral(".jpg"), "too-long"}};
    // An empty word stands for a usable name.
    for (const auto& row : rows)
        EXPECT_EQ(QString::fromLatin1(ProblemWord(NameProblem(row.name, tempDir.path()))), QString::fromLatin1(row.problem)) << row.name.toStdString();
}
