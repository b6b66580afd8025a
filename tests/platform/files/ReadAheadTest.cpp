// The read-ahead in both orders: every answer is what the file asked holds, whoever read it;
// the walker reads for itself what the worker has not, and what it asks out of order; a Follow
// worker stays close behind the walker, a Meet worker reads the list from its end.
#include "platform/files/ReadAhead.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

namespace {

using TAhead = TReadAhead<QByteArray>;
using TOrder = TAhead::TOrder;

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("unreadable");
}

class ReadAheadTest : public TempDirTest {
protected:
    // Several batches of each order over three folders, each file of its own contents, with
    // missing files and a folder among them, so an answer handed to the wrong place shows.
    QStringList MakeFiles()
    {
        QStringList files;
        for (int i = 0; i < 3 * TAhead::MeetBatch + 17; ++i) {
            const QString path = TempPath(QStringLiteral("f%1 été/p%2 ☀.jpg").arg(i / 150).arg(i));
            if (i % 50 != 7)
                WriteTestFile(path, QByteArray::number(i));
            files << path;
        }
        files.insert(200, TempPath("f1 été"));
        files.insert(300, TempPath("nowhere/p.jpg"));
        return files;
    }
    static TAhead Ahead(const QStringList& files, TOrder order) { return TAhead(files, TAhead::EachFile(&Contents), order); }
    static bool WaitIdle(const TAhead& ahead) { return QTest::qWaitFor([&] { return ahead.Idle(); }, 10000); }
};

struct OrderRow {
    std::string name;
    TOrder order;
    bool workerFirst;  // the worker is left to read all it may before each question
};

class ReadAheadAnswerTest : public ReadAheadTest, public ::testing::WithParamInterface<OrderRow> {};

const OrderRow OrderRows[] = {
    {"FollowWorkerFirst", TOrder::Follow, true},
    {"FollowBothAtOnce", TOrder::Follow, false},
    {"MeetWorkerFirst", TOrder::Meet, true},
    {"MeetBothAtOnce", TOrder::Meet, false},
};

} // namespace

TEST_P(ReadAheadAnswerTest, AnswersAreWhatTheFileHoldsWhoeverReadIt)
{
    const QStringList files = MakeFiles();
    const OrderRow& row = GetParam();
    TAhead ahead = Ahead(files, row.order);
    int fromWorker = 0;
    for (const QString& file : files) {
        if (row.workerFirst) {
            ASSERT_TRUE(WaitIdle(ahead));
        }
        if (const std::optional<QByteArray> answer = ahead.Take(file)) {
            ++fromWorker;
            EXPECT_EQ(*answer, Contents(file)) << qPrintable(file);
        }
    }
    if (row.workerFirst) {
        // A Follow worker starts when the walker takes its first file, whose batch is the walker's.
        EXPECT_EQ(fromWorker, files.size() - (row.order == TOrder::Follow ? TAhead::FollowBatch : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, ReadAheadAnswerTest, ::testing::ValuesIn(OrderRows), RowName());

TEST_F(ReadAheadTest, MeetKeepsItsPlaceForAFileAskedOutOfOrder)
{
    const QStringList files = MakeFiles();
    TAhead ahead = Ahead(files, TOrder::Meet);
    ASSERT_TRUE(WaitIdle(ahead));
    ASSERT_TRUE(ahead.Take(files[0]));
    EXPECT_FALSE(ahead.Take(files[2])) << "skipped one";
    EXPECT_FALSE(ahead.Take(TempPath("folder-node"))) << "not in the list";
    const std::optional<QByteArray> next = ahead.Take(files[1]);
    ASSERT_TRUE(next) << "the place did not move";
    EXPECT_EQ(*next, Contents(files[1]));
}

// A run's journal wants each file as it is just before the run touches it: the worker reads
// no further than its window beyond the walker, and goes on from wherever the walker jumps.
TEST_F(ReadAheadTest, FollowStaysWithinItsWindowAndGoesWhereTheWalkerJumps)
{
    const QStringList files = MakeFiles();
    constexpr int Batch = TAhead::FollowBatch;
    TAhead ahead = Ahead(files, TOrder::Follow);
    EXPECT_FALSE(ahead.Take(files[0])) << "the walker's own batch";
    ASSERT_TRUE(WaitIdle(ahead));
    EXPECT_EQ(ahead.Take(files[TAhead::Window * Batch]), Contents(files[TAhead::Window * Batch])) << "passed files by";
    EXPECT_FALSE(ahead.Take(files[5])) << "behind the walker";
    ASSERT_TRUE(WaitIdle(ahead));
    const int beyond = (2 * TAhead::Window + 1) * Batch;
    EXPECT_FALSE(ahead.Take(files[beyond])) << "beyond the window: left for the walker";
    ASSERT_TRUE(WaitIdle(ahead));
    EXPECT_EQ(ahead.Take(files[beyond + Batch]), Contents(files[beyond + Batch])) << "read from where the walker jumped";
    EXPECT_FALSE(ahead.Take(TempPath("folder-node"))) << "not in the list";
}

TEST_F(ReadAheadTest, EndingEarlyStopsTheWorker)
{
    const QStringList files = MakeFiles();
    for (const TOrder order : {TOrder::Follow, TOrder::Meet})
        for (int asked : {0, 1, 200}) {
            TAhead ahead = Ahead(files, order);
            for (int i = 0; i < asked; ++i)
                ahead.Take(files[i]);
        }  // waits for the worker wherever it is
}
