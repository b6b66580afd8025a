#include "pluginbase/SizeOnDisk.h"
#include "tests/support/TestSupport.h"

#include <QStorageInfo>

using SizeOnDiskTest = TempDirTest;

TEST_F(SizeOnDiskTest, RoundsUpToWholeBlocksInAndOutOfARecount)
{
    const qint64 block = QStorageInfo(tempDir.path()).blockSize();
    ASSERT_GT(block, 10);
    const struct {
        const char* name;
        qint64 length;  // -1: no file
        qint64 expected;
    } rows[] = {{"empty.jpg", 0, 0},
                {"small.jpg", 10, block},
                {"one-block.jpg", block, block},
                {"one-more.jpg", block + 1, 2 * block},
                {"missing.jpg", -1, 0}};
    for (const auto& r : rows)
        if (r.length >= 0)
            WriteTestFile(TempPath(QLatin1String(r.name)), QByteArray(int(r.length), 'x'));

    TSizeOnDisk sizes;
    for (const bool recounting : {false, true}) {
        if (recounting)
            sizes.BeginRecount();
        for (const auto& r : rows)
            EXPECT_EQ(sizes.Of(TempPath(QLatin1String(r.name))), r.expected) << r.name << " recounting " << recounting;
        EXPECT_EQ(sizes.Of(tempDir.path()), 0) << "a folder is no file";
        EXPECT_EQ(sizes.Of(QString()), 0);
        if (recounting)
            sizes.EndRecount();
    }
}
