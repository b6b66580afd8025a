// When a watched file counts as settled: the same size and modification time for the whole
// settle time, counted again from any change; a file gone and back is new.

#include "app/cli/InboxWatch.h"

#include <gtest/gtest.h>

namespace {

using TFile = TSettleClock::TFile;

struct SettleRow {
    const char* name;
    QList<std::pair<qint64, QList<TFile>>> looks;  // each look's moment (ms) and files
    qint64 askedAt;
    bool settled;
};
void PrintTo(const SettleRow& row, std::ostream* os) { *os << row.name; }

class SettleTable : public ::testing::TestWithParam<SettleRow> {};

const QString Path = QStringLiteral("/in/a.jpg");

TEST_P(SettleTable, AFileSettlesOnlyAfterTheWholeTimeUnchanged)
{
    TSettleClock clock(5000);
    for (const auto& [at, files] : GetParam().looks)
        clock.Look(files, at);
    EXPECT_EQ(clock.Settled(Path, GetParam().askedAt), GetParam().settled);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettleTable,
    ::testing::Values(
        SettleRow{"NewFileWaits", {{0, {{Path, 10, 1}}}}, 4999, false},
        SettleRow{"UnchangedForTheTimeIsSettled", {{0, {{Path, 10, 1}}}, {3000, {{Path, 10, 1}}}}, 5000, true},
        SettleRow{"GrownRestartsTheTime", {{0, {{Path, 10, 1}}}, {3000, {{Path, 20, 1}}}}, 7999, false},
        SettleRow{"GrownThenQuietSettles", {{0, {{Path, 10, 1}}}, {3000, {{Path, 20, 1}}}}, 8000, true},
        SettleRow{"TouchedRestartsTheTime", {{0, {{Path, 10, 1}}}, {3000, {{Path, 10, 2}}}}, 6000, false},
        SettleRow{"GoneAndBackIsNew", {{0, {{Path, 10, 1}}}, {1000, {}}, {6000, {{Path, 10, 1}}}}, 9000, false},
        SettleRow{"NeverSeenIsNot", {{0, {}}}, 60000, false}),
    [](const ::testing::TestParamInfo<SettleRow>& info) { return std::string(info.param.name); });

TEST(SettleClock, ALookNamesTheNewAndChangedFilesAndAVersionTellsCopiesApart)
{
    TSettleClock clock(5000);
    const QString other = QStringLiteral("/in/b.jpg");
    EXPECT_EQ(clock.Look({{Path, 10, 1}, {other, 5, 1}}, 0), (QStringList{Path, other}));
    const QString first = clock.Version(Path);
    EXPECT_EQ(clock.Look({{Path, 10, 1}, {other, 6, 1}}, 1000), QStringList{other});
    EXPECT_EQ(clock.Version(Path), first);
    clock.Look({{Path, 11, 1}, {other, 6, 1}}, 2000);
    EXPECT_NE(clock.Version(Path), first);  // rewritten: a new photo to take
}

} // namespace
