/*
 * Checks that file facts read ahead by a worker equal those read directly. Each test puts the same
 * awkward file list on disk and announces it; files must then be asked for in that order, and an
 * empty answer means the asker has to read the file itself. The last test goes through the size
 * measuring class instead and compares an announced recount with sizes measured beforehand without
 * an announcement.
 */
#include "pluginbase/StatusAhead.h"
#include "pluginbase/SizeOnDisk.h"
#include "tests/support/TestSupport.h"

#include <QTest>

namespace {

bool operator==(const TFileStatus& a, const TFileStatus& b)
{
    return a.Found == b.Found && a.Regular == b.Regular && a.Folder == b.Folder && a.Device == b.Device &&
           a.Size == b.Size;
}

class StatusAheadTest : public TempDirTest {
protected:
    // Several batches of files over three folders, each of its own length, with missing files,
    // a file in a missing folder and a folder among them, so facts handed to the wrong place
    // show.
    QStringList MakeFiles()
    {
        QStringList files;
        // File i holds i bytes, so no two written files share a size and a mix-up shows in Size.
        // Files 7, 57, 107 and so on are not written. A folder takes 150 files: file 160 goes to
        // f1, file 300 to f2.
        for (int i = 0; i < 3 * TStatusAhead::BatchSize + 17; ++i) {
            const QString path = TempPath(QStringLiteral("f%1 été/p%2 ☀.jpg").arg(i / 150).arg(i));
            if (i % 50 != 7)
                WriteTestFile(path, QByteArray(i, 'x'));
            files << path;
        }
        files.insert(200, TempPath("f1 été"));
        files.insert(300, TempPath("nowhere/p.jpg"));
        return files;
    }
};

} // namespace

TEST_F(StatusAheadTest, AnswersAreTheStatusOfTheFileAskedWhoeverReadIt)
{
    const QStringList files = MakeFiles();
    enum { WorkerFirst, BothAtOnce } const orders[] = {WorkerFirst, BothAtOnce};
    for (const auto order : orders) {
        TStatusAhead ahead(files);
        if (order == WorkerFirst) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return ahead.WorkerDone(); }, 10000));
        }
        int fromWorker = 0;
        for (const QString& file : files) {
            const std::optional<TFileStatus> facts = ahead.Take(file);
            // While both run at once an empty answer is no failure; only the WorkerFirst round can
            // demand an answer for each file.
            if (facts) {
                ++fromWorker;
                EXPECT_TRUE(*facts == ReadFileStatus(file)) << qPrintable(file) << " order " << order;
            }
        }
        if (order == WorkerFirst) {
            EXPECT_EQ(fromWorker, files.size()) << "the worker read every batch before the first question";
        }
    }
}

TEST_F(StatusAheadTest, AFileOutOfTheAnnouncedOrderIsReadByTheAsker)
{
    const QStringList files = MakeFiles();
    TStatusAhead ahead(files);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ahead.WorkerDone(); }, 10000));
    ASSERT_TRUE(ahead.Take(files[0]));
    // A refused question must leave the place at files[1], or the last Take below would come back
    // empty.
    EXPECT_FALSE(ahead.Take(files[2])) << "skipped one";
    EXPECT_FALSE(ahead.Take(TempPath("folder-node"))) << "not announced";
    const std::optional<TFileStatus> next = ahead.Take(files[1]);
    ASSERT_TRUE(next) << "the place did not move";
    EXPECT_TRUE(*next == ReadFileStatus(files[1]));
}

TEST_F(StatusAheadTest, EndingEarlyStopsTheWorker)
{
    const QStringList files = MakeFiles();
    // The destructor is tried with nothing asked, after one question and after 200.
    for (int asked : {0, 1, 200}) {
        TStatusAhead ahead(files);
        for (int i = 0; i < asked; ++i)
            ahead.Take(files[i]);
    }  // joins the worker wherever it is
}

TEST_F(StatusAheadTest, AnAnnouncedRecountMeasuresAsAnUnannouncedOne)
{
    const QStringList files = MakeFiles();
    TSizeOnDisk sizes;
    QList<qint64> expected;
    for (const QString& file : files)
        expected << sizes.Of(file);
    // The plug-in also measures folder nodes, which are not announced, between the photos.
    sizes.BeginRecount();
    sizes.Announce(files);
    for (int i = 0; i < files.size(); ++i) {
        if (i % 100 == 0) {
            // This name was not announced: it must not take a photo's size or shift the answers
            // that follow.
            EXPECT_EQ(sizes.Of(QStringLiteral("Folder node")), 0);
        }
        EXPECT_EQ(sizes.Of(files[i]), expected[i]) << qPrintable(files[i]);
    }
    sizes.EndRecount();
}
