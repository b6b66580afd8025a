/*
 * Measures temporary files through TSizeOnDisk and expects each length rounded up to whole file
 * system blocks. A recount runs from BeginRecount to EndRecount, and a list of paths may be
 * announced in between; neither may change an answer, only how it is obtained. Whatever is not a
 * file with an absolute path counts as 0.
 */
#include "pluginbase/SizeOnDisk.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

using SizeOnDiskTest = TempDirTest;

TEST_F(SizeOnDiskTest, RoundsUpToWholeBlocksInAndOutOfARecount)
{
    const qint64 block = QStorageInfo(tempDir.path()).blockSize();
    // The 10-byte files are expected to fill exactly one block, which holds only if a block is at
    // least that large.
    ASSERT_GT(block, 10);
    // Rows alternate between folders, so a recount moves from folder to folder and back.
    const struct {
        const char* name;
        qint64 length;  // -1: no file
        qint64 expected;
    } rows[] = {{"a/empty.jpg", 0, 0},
                {"a/small.jpg", 10, block},
                {"b/one-block.jpg", block, block},
                {"a/one-more.jpg", block + 1, 2 * block},
                {"b/missing.jpg", -1, 0},
                {"c/in-no-folder.jpg", -1, 0},
                {"top.jpg", 10, block}};
    for (const auto& r : rows)
        if (r.length >= 0)
            WriteTestFile(TempPath(QLatin1String(r.name)), QByteArray(int(r.length), 'x'));
    QFile::link(TempPath("a/small.jpg"), TempPath("b/link.jpg"));

    TSizeOnDisk sizes;
    // The same questions are asked outside and then inside a recount, and both passes must agree.
    for (const bool recounting : {false, true}) {
        if (recounting)
            sizes.BeginRecount();
        for (const auto& r : rows)
            EXPECT_EQ(sizes.Of(TempPath(QLatin1String(r.name))), r.expected) << r.name << " recounting " << recounting;
        EXPECT_EQ(sizes.Of(TempPath("b/link.jpg")), block) << "a link counts as its file";
        EXPECT_EQ(sizes.Of(TempPath("a")), 0) << "a folder is no file";
        EXPECT_EQ(sizes.Of(QString()), 0);
        EXPECT_EQ(sizes.Of(QStringLiteral("relative.jpg")), 0);
        if (recounting)
            sizes.EndRecount();
    }
}

TEST_F(SizeOnDiskTest, EveryRecountSeesTheFilesAsTheyAreThen)
{
    const qint64 block = QStorageInfo(tempDir.path()).blockSize();
    const QString photo = TempPath("a/photo.jpg");
    WriteTestFile(photo, "x");
    TSizeOnDisk sizes;
    sizes.BeginRecount();
    EXPECT_EQ(sizes.Of(photo), block);
    WriteTestFile(photo, QByteArray(int(block) + 1, 'x'));  // grown within the recount
    // Sizes are not remembered within a recount: block + 1 bytes now need a second block.
    EXPECT_EQ(sizes.Of(photo), 2 * block);
    sizes.EndRecount();

    // The folder replaced by another of the same name between two recounts.
    ASSERT_TRUE(QDir(TempPath("a")).removeRecursively());
    WriteTestFile(photo, QByteArray(int(3 * block), 'x'));
    sizes.BeginRecount();
    // The new folder has the same path as the removed one, so anything kept about the old folder
    // from the first recount would give a wrong answer here.
    EXPECT_EQ(sizes.Of(photo), 3 * block);
    sizes.EndRecount();
}

// The announced photos are shared with a second thread; the plug-in also measures folder
// nodes, which are not announced, between them.
TEST_F(SizeOnDiskTest, AnAnnouncedRecountMeasuresAsAnUnannouncedOne)
{
    QStringList files;
    // The extra 17 leave the last batch incomplete. Photos whose number ends in 07 or 57 are never
    // written, so missing files are announced as well.
    for (int i = 0; i < 3 * TReadAhead<TFileStatus>::MeetBatch + 17; ++i) {
        const QString path = TempPath(QStringLiteral("f%1 été/p%2 ☀.jpg").arg(i / 150).arg(i));
        if (i % 50 != 7)
            WriteTestFile(path, QByteArray(i * 97, 'x'));
        files << path;
    }
    // A folder and a path in a folder that does not exist are put among the photos; both must come
    // out as 0.
    files.insert(200, TempPath("f1 été"));
    files.insert(300, TempPath("nowhere/p.jpg"));
    TSizeOnDisk sizes;
    QList<qint64> expected;
    // The reference values are taken before the recount, without any announcement.
    for (const QString& file : files)
        expected << sizes.Of(file);
    sizes.BeginRecount();
    sizes.Announce(files);
    for (int i = 0; i < files.size(); ++i) {
        // A path that was never announced, asked between announced ones, must not put the answers
        // that follow out of step.
        if (i % 100 == 0) {
            EXPECT_EQ(sizes.Of(QStringLiteral("Folder node")), 0);
        }
        EXPECT_EQ(sizes.Of(files[i]), expected[i]) << qPrintable(files[i]);
    }
    sizes.EndRecount();
}
