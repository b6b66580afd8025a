/*
 * Checks the file filter of the open dialog in its two forms: BuildOpenFilter makes captions and
 * patterns separated by "|" from the plug-ins, and QtFileFilter turns that text into Qt's entries
 * separated by ";;".
 */
#include "app/pluginhost/OpenFilter.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/support/TestSupport.h"

namespace {

class OtherPlugin : public FakePlugin {
public:
    QString GetFileExtension() override { return QStringLiteral("oth"); }
    QString GetProjectTypeName() override { return QStringLiteral("Other"); }
};

struct FilterCase {
    const char* name;
    // Number of plug-ins taken from the front of the list; with 0 the entry for all types remains,
    // with an empty pattern.
    int plugins;
    const char* pairs;
    const char* qt;
};
void PrintTo(const FilterCase& row, std::ostream* os) { *os << row.name; }

class OpenFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(OpenFilterTest, OneEntryForAllTypesThenOnePerType)
{
    FakePlugin fake;
    OtherPlugin other;
    const QList<ITesseraPlugIn*> all{&fake, &other};
    const TMainMessages messages;
    const QString filter = BuildOpenFilter(messages, all.mid(0, GetParam().plugins));
    EXPECT_EQ(filter, QString::fromUtf8(GetParam().pairs));
    // Patterns joined by ";" become separated by spaces, and a caption that already ends in
    // "(*.fak)" does not get its pattern a second time.
    EXPECT_EQ(QtFileFilter(filter), QString::fromUtf8(GetParam().qt));
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, OpenFilterTest,
    ::testing::Values(
        FilterCase{"None", 0, "Tous fichiers MarrowbyTools|", "Tous fichiers MarrowbyTools ()"},
        FilterCase{"One", 1, "Tous fichiers MarrowbyTools|*.fak|Fake project (*.fak)|*.fak",
                   "Tous fichiers MarrowbyTools (*.fak);;Fake project (*.fak)"},
        FilterCase{"Two", 2, "Tous fichiers MarrowbyTools|*.fak;*.oth|Fake project (*.fak)|*.fak|Other (*.oth)|*.oth",
                   "Tous fichiers MarrowbyTools (*.fak *.oth);;Fake project (*.fak);;Other (*.oth)"}),
    RowName{});

} // namespace
