// The photo panel's value rules: merging a selection, writing the form's values back.

#include "app/photopanel/PhotoPanel.h"
#include "platform/values/ValuesList.h"
#include "tests/app/project/ProjectTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Joined to a name and its equals sign, this gives the expected line for a value the nodes
// disagree on, so the rows follow the constant.
const QString M = ValuesList::DifferingMarker;

struct MergeRow {
    std::string name;
    QStringList nodes;  // each node's values, lines separated by "|"
    QStringList merged;
};

class MergeTest : public ::testing::TestWithParam<MergeRow> {};

TEST_P(MergeTest, MergesTheSelectionsValues)
{
    TPhotoTree tree;
    QList<TPhotoNode*> nodes;
    for (const QString& values : GetParam().nodes) {
        TPhotoNode* node = tree.Insert(nullptr, TAttachMode::AddChildLast);
        // The split keeps empty parts' lines as they are: "a=1|b=" becomes the two lines "a=1" and
        // "b=", the second a name with an empty value.
        node->Data.Values = ValuesList::ToText(values.split(QLatin1Char('|')));
        // The list keeps the row's order, and the merge depends on it: the first node gives the
        // spelling of a name, and names found only in later nodes go to the end.
        nodes << node;
    }
    EXPECT_EQ(MergeNodeValues(nodes), GetParam().merged);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MergeTest,
    ::testing::Values(
        MergeRow{"OneNodeAsItIs", {"a=1|b="}, {"a=1", "b="}},
        MergeRow{"DifferingValueGetsTheMarker", {"VAR1=x", "VAR1=y"}, {"VAR1=" + M}},
        MergeRow{"NameOfOneNodeKeepsItsValue", {"a=1|b=2", "a=1"}, {"a=1", "b=2"}},
        MergeRow{"NameOnlyInALaterNodeIsAppended", {"a=1", "a=1|c=3"}, {"a=1", "c=3"}},
        // A third node equal to the first must not take the marker away.
        MergeRow{"MarkerStaysOnceSet", {"a=x", "a=y", "a=x"}, {"a=" + M}},
        MergeRow{"EmptyAgainstSetDiffers", {"a=", "a=1"}, {"a=" + M}},
        MergeRow{"NamesIgnoreLetterCase", {"Formula=m", "FORMULA=m"}, {"Formula=m"}},
        MergeRow{"ValueWithEqualsSign", {"f=a=b", "f=a=b"}, {"f=a=b"}}),
    RowName());

struct ApplyRow {
    std::string name;
    QString stored;     // lines separated by "|"
    QStringList reported;
    QString result;     // lines separated by "|"
};

class ApplyTest : public ::testing::TestWithParam<ApplyRow> {};

TEST_P(ApplyTest, WritesTheReportedValuesOverTheNodes)
{
    // Used for the stored and the expected text alike, so the comparison does not depend on the
    // line ending that ToText writes.
    const auto lines = [](const QString& text) { return ValuesList::ToText(text.split(QLatin1Char('|'))); };
    // The position of a line is checked too: "b=9" replaces "b=2" where it stood, while an emptied
    // "VAR1=" leaves its first place and ends up last.
    EXPECT_EQ(ApplyReportedValues(lines(GetParam().stored), GetParam().reported), lines(GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ApplyTest,
    ::testing::Values(
        ApplyRow{"ReplacesInPlace", "a=1|b=2|c=3", {"b=9"}, "a=1|b=9|c=3"},
        ApplyRow{"AppendsUnknownNames", "a=1", {"z=5"}, "a=1|z=5"},
        ApplyRow{"EmptiedValueMovesLast", "VAR1=x|TypeFormula=F|Formula=m", {"VAR1="}, "TypeFormula=F|Formula=m|VAR1="},
        ApplyRow{"NamesNotReportedStay", "a=1|VAR1=mine", {"a=2"}, "a=2|VAR1=mine"},
        ApplyRow{"StoredSpellingOfTheNameStays", "Formula=old", {"FORMULA=new"}, "Formula=new"},
        ApplyRow{"ValueKeepsItsEqualsSigns", "f=1", {"f=a=b"}, "f=a=b"}),
    RowName());

// The values form's report enters the nodes only when a save would give it back as it is: a
// value with a line break is refused with its message, and the selection keeps its values.
class PanelApplyTest : public ProjectTest {};

TEST_F(PanelApplyTest, AValueASaveWouldChangeIsRefusedAndTheNodesKeepTheirs)
{
    TPhotoNode* a = project.AddPhotoNode(Photo("a.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
    TPhotoNode* b = project.AddPhotoNode(Photo("b.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
    TPhotoPanel panel(project);
    panel.Plugin = [this] { return &plugin; };
    plugin.ReportedValues = {QStringLiteral("Mask=Vacances\nEte")};
    try {
        panel.Apply({a, b});
        ADD_FAILURE() << "accepted";
    } catch (const EMarrowbyError& e) {
        EXPECT_EQ(e.Message(), FormatMessage(messages.ValueLineBreak, {QStringLiteral("Mask")}));
    }
    EXPECT_EQ(a->Data.Values, plugin.DefaultPhotoValues);
    EXPECT_EQ(b->Data.Values, plugin.DefaultPhotoValues);

    plugin.ReportedValues = {QStringLiteral("Mask=Vacances")};
    panel.Apply({a, b});
    EXPECT_TRUE(b->Data.Values.startsWith(QStringLiteral("Mask=Vacances\r\n")));
}

} // namespace
