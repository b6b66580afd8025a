// Runs of the plug-in over real folder trees, checked by content.
#include "tests/plugins/rename/engine/RenameRunSupport.h"

#include "platform/errors/Errors.h"
#include "platform/xml/Xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct PolicyRow {
    std::string name;
    QString action, policy;
};

std::vector<PolicyRow> PolicyRows()
{
    std::vector<PolicyRow> rows;
    for (const char* action : {"copy", "rename", "move"})
        for (const char* policy : {"stop", "new-mask", "ignore", "replace"}) {
            std::string name = std::string(action) + "_" + policy;
            std::replace(name.begin(), name.end(), '-', '_');
            rows.push_back({name, QString::fromLatin1(action), QString::fromLatin1(policy)});
        }
    return rows;
}

void PrintTo(const PolicyRow& row, std::ostream* os) { *os << row.name; }

class ActionPolicyTest : public RenameRunFixture, public ::testing::WithParamInterface<PolicyRow> {};

} // namespace

// Two photos a and b named "x_" + their name, where x_a already exists: each policy decides
// what becomes of a; b always goes through. Nothing is lost, nothing is left half-done.
TEST_P(ActionPolicyTest, ResolvesAnExistingTargetByItsPolicy)
{
    const PolicyRow& row = GetParam();
    AddMask(QStringLiteral("Prefix"), QStringLiteral("\"x_\"+F"));
    AddMask(QStringLiteral("Other"), QStringLiteral("\"y_\"+F"));
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    const bool rename = row.action == QLatin1String("rename"), copy = row.action == QLatin1String("copy");
    const QString place = rename ? QStringLiteral("src") : QStringLiteral("dst");
    WriteTestFile(tempDir.filePath(place + QStringLiteral("/x_a.jpg")), "OLD");
    Choose(row.action, row.policy, Dst, QStringLiteral("Other"));

    const bool finished = Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Prefix\""), {Photo(a), Photo(b)}));

    QMap<QString, QByteArray> expected{{place + QStringLiteral("/x_a.jpg"), "OLD"}};
    const QString P = tempDir.filePath(place) + QLatin1Char('/');
    QString aAt = a, bAt = b;
    if (row.policy == QLatin1String("new-mask")) {
        expected.insert(place + QStringLiteral("/y_a.jpg"), "A");
        aAt = P + QStringLiteral("y_a.jpg");
    } else if (row.policy == QLatin1String("replace")) {
        expected.insert(place + QStringLiteral("/x_a.jpg"), "A");
        aAt = P + QStringLiteral("x_a.jpg");
    } else if (row.policy == QLatin1String("ignore") && copy) {
        aAt = P + QStringLiteral("x_a.jpg");  // the copy's node points at the file already there
    }
    if (row.policy != QLatin1String("stop")) {
        expected.insert(place + QStringLiteral("/x_b.jpg"), "B");
        bAt = P + QStringLiteral("x_b.jpg");
    }
    if (copy || aAt == a || row.policy == QLatin1String("ignore"))
        expected.insert(QStringLiteral("src/a.jpg"), "A");
    if (copy || bAt == b)
        expected.insert(QStringLiteral("src/b.jpg"), "B");

    EXPECT_EQ(finished, row.policy != QLatin1String("stop"));
    EXPECT_EQ(output.Boxes.size(), row.policy == QLatin1String("stop") ? 1 : 0) << "an error box only when the run stops";
    EXPECT_EQ(Files(), expected) << "every photo exactly where expected, no temporary file";
    // A run stopped before any file was done hands nothing back: the project stays as it is.
    EXPECT_EQ(GeneratedPhotos(), row.policy == QLatin1String("stop") ? QStringList() : QStringList({aAt, bAt}))
        << "the project follows the photos";
    const quint8 conflictKind = row.policy == QLatin1String("stop") ? 2 : 1;
    ASSERT_FALSE(Lines(conflictKind).isEmpty());
    EXPECT_TRUE(Lines(conflictKind).first().contains(QStringLiteral("x_a.jpg"))) << Lines(conflictKind).first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Runs, ActionPolicyTest, ::testing::ValuesIn(PolicyRows()), RowName());

// Two photos of the batch named alike, in a folder the run makes (where it need not look at
// the disk for taken names): the second meets the first as it would meet any file there.
class MadeFolderPolicyTest : public ActionPolicyTest {};

TEST_P(MadeFolderPolicyTest, MeetsAnEarlierPhotoOfTheRunByItsPolicy)
{
    const PolicyRow& row = GetParam();
    AddMask(QStringLiteral("Fixed"), QStringLiteral("\"same\""));
    AddMask(QStringLiteral("Other"), QStringLiteral("\"y_\"+F"));
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    Choose(row.action, row.policy, Dst + QStringLiteral("/made"), QStringLiteral("Other"));

    const bool finished = Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Fixed\""), {Photo(a), Photo(b)}));

    const bool copy = row.action == QLatin1String("copy"), newMask = row.policy == QLatin1String("new-mask");
    QMap<QString, QByteArray> expected{{"dst/made/same.jpg", "A"}};
    if (copy)
        expected.insert(QStringLiteral("src/a.jpg"), "A");
    if (newMask)
        expected.insert(QStringLiteral("dst/made/y_b.jpg"), "B");
    if (copy || !newMask)
        expected.insert(QStringLiteral("src/b.jpg"), "B");
    EXPECT_EQ(finished, row.policy != QLatin1String("stop"));
    EXPECT_EQ(Files(), expected);
    const quint8 conflictKind = row.policy == QLatin1String("stop") ? 2 : 1;
    ASSERT_FALSE(Lines(conflictKind).isEmpty());
    EXPECT_TRUE(Lines(conflictKind).first().contains(QStringLiteral("same.jpg"))) << Lines(conflictKind).first().toStdString();
}

// A rename makes no folder.
INSTANTIATE_TEST_SUITE_P(Runs, MadeFolderPolicyTest, ::testing::ValuesIn([] {
                             std::vector<PolicyRow> rows = PolicyRows();
                             std::erase_if(rows, [](const PolicyRow& row) { return row.action == QLatin1String("rename"); });
                             return rows;
                         }()),
                         RowName());

// The host's rotating copy writes the turned photo; the run puts it in place.
TEST_F(RenameRunFixture, RotationGoesThroughTheHostsCopy)
{
    copyCallback = [](const QString& source, const QString& dest, int rotation) {
        if (rotation <= 0)
            return false;
        WriteTestFile(dest, "TURNED " + ReadTestFile(source));
        return true;
    };
    AddMask(QStringLiteral("Prefix"), QStringLiteral("\"x_\"+F"));
    const struct {
        const char* action;
        const char* mask;  // the root's file mask choice
        QMap<QString, QByteArray> expected;
    } rows[] = {
        {"copy", "TypeFormula=\"F\" Formula=\"Prefix\"",
         {{"src/a.jpg", "A"}, {"src/b.jpg", "B"}, {"dst/x_a.jpg", "TURNED A"}, {"dst/x_b.jpg", "B"}}},
        {"move", "TypeFormula=\"F\" Formula=\"Prefix\"", {{"dst/x_a.jpg", "TURNED A"}, {"dst/x_b.jpg", "B"}}},
        {"rename", "TypeFormula=\"F\" Formula=\"Prefix\"", {{"src/x_a.jpg", "TURNED A"}, {"src/x_b.jpg", "B"}}},
        // The name does not change: the photo is turned in place and never deleted.
        {"rename", "TypeFormula=\"N\"", {{"src/a.jpg", "TURNED A"}, {"src/b.jpg", "B"}}},
    };
    for (const auto& row : rows) {
        QDir(Src).removeRecursively();
        QDir(Dst).removeRecursively();
        const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
        const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
        Choose(QString::fromLatin1(row.action), QStringLiteral("stop"), Dst);
        EXPECT_TRUE(Run(ProjectXml(QString::fromLatin1(row.mask), {Photo(a, QStringLiteral("Rotate=\"3\"")), Photo(b, QStringLiteral("Rotate=\"0\""))})))
            << row.action;
        EXPECT_EQ(Files(), row.expected) << row.action << " " << row.mask;
        EXPECT_FALSE(generatedItems.contains(QStringLiteral("Rotate=\"3\""))) << "the turn is done";
    }
}

// A turn the host refuses leaves the photo to the run, which copies or moves it as it is and
// logs the host's reason as a warning; the plan, asking the host first, foresees the same.
TEST_F(RenameRunFixture, RefusedTurnTransfersThePhotoAsItIsAndSaysWhy)
{
    copyCallback = [](const QString&, const QString&, int) -> bool { throw ETurnRefused(QStringLiteral("pas tournée")); };
    const struct {
        const char* action;
        QMap<QString, QByteArray> expected;
    } rows[] = {
        {"copy", {{"src/a.jpg", "A"}, {"dst/a.jpg", "A"}}},
        {"move", {{"dst/a.jpg", "A"}}},
    };
    for (const auto& row : rows) {
        QDir(Src).removeRecursively();
        QDir(Dst).removeRecursively();
        output.Clear();
        const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
        Choose(QString::fromLatin1(row.action), QStringLiteral("stop"), Dst);
        const QString xml = ProjectXml({}, {Photo(a, QStringLiteral("Rotate=\"3\""))});
        const TGenerationPlan plan = Plan(xml);
        ASSERT_EQ(plan.Problems.size(), 1u) << row.action;
        EXPECT_EQ(plan.Problems[0].Code, "cannot-turn");
        EXPECT_EQ(plan.Problems[0].Text, "pas tournée");
        EXPECT_FALSE(plan.WouldStop()) << row.action;
        output.Clear();
        EXPECT_TRUE(Run(xml)) << row.action;
        EXPECT_EQ(Files(), row.expected) << row.action;
        EXPECT_EQ(Lines(TSeverity::Warning), QStringList{"pas tournée"}) << row.action;
    }
}

// Counters: the project root is item 1, so the first photo under it is CP_ALL 2; in a folder
// whose first child is a subfolder, the two photos after it have CP_DIR 2 and 3.
TEST_F(RenameRunFixture, CountersFollowTheItemsOrder)
{
    AddMask(QStringLiteral("Counters"), QStringLiteral("CP_ALL+\"-\"+CP_DIR"));
    const QString r = MakePhoto(QStringLiteral("r.jpg"), "R");
    const QString s = MakePhoto(QStringLiteral("f/s.jpg"), "S");
    const QString p1 = MakePhoto(QStringLiteral("f/p1.jpg"), "P1");
    const QString p2 = MakePhoto(QStringLiteral("f/p2.jpg"), "P2");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Counters\""),
                               {Photo(r), Folder(Src + QStringLiteral("/f"), {},
                                                 {Folder(Src + QStringLiteral("/f/sub"), {}, {Photo(s)}), Photo(p1), Photo(p2)})})));
    // Items: root 1, r 2, f 3, sub 4, s 5, p1 6, p2 7.
    const QMap<QString, QByteArray> copies = Snapshot(Dst);
    EXPECT_EQ(copies, (QMap<QString, QByteArray>{{"2-1.jpg", "R"}, {"f/sub/5-1.jpg", "S"}, {"f/6-2.jpg", "P1"}, {"f/7-3.jpg", "P2"}}));
}

// Folder masks at each level, and the D / N / F choices inherited down the tree.
TEST_F(RenameRunFixture, FolderMasksAndInheritance)
{
    AddMask(QStringLiteral("Upper"), QStringLiteral("\"up_\"+F"));
    AddMask(QStringLiteral("Lower"), QStringLiteral("\"low_\"+F"));
    AddMask(QStringLiteral("Dir"), QStringLiteral("\"D_\"+F+\"_\"+VAR1"));
    const QString top = MakePhoto(QStringLiteral("top.jpg"), "T");
    const QString inA = MakePhoto(QStringLiteral("a/ina.jpg"), "IA");
    const QString inB = MakePhoto(QStringLiteral("a/b/inb.jpg"), "IB");
    const QString inC = MakePhoto(QStringLiteral("a/c/inc.jpg"), "IC");
    const QString inD = MakePhoto(QStringLiteral("d/ind.jpg"), "ID");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    ASSERT_TRUE(Run(ProjectXml(
        QStringLiteral("TypeFormula=\"F\" Formula=\"Upper\" TypeFormulaDir=\"N\""),
        {Photo(top),
         // a: its own folder name from Dir with its VARDIR1; its files inherit Upper (D).
         Folder(Src + QStringLiteral("/a"), QStringLiteral("TypeFormula=\"D\" TypeFormulaDir=\"F\" FormulaDir=\"Dir\" VARDIR1=\"x\""),
                {Photo(inA),
                 // b inherits the folder mask Dir (D) with its own VARDIR1; its file keeps its name (N).
                 Folder(Src + QStringLiteral("/a/b"), QStringLiteral("TypeFormula=\"N\" TypeFormulaDir=\"D\" VARDIR1=\"y\""), {Photo(inB)}),
                 // c: no folder mask (N); a photo with its own mask (F) beats the folder's.
                 Folder(Src + QStringLiteral("/a/c"), QStringLiteral("TypeFormula=\"D\" TypeFormulaDir=\"N\""),
                        {Photo(inC, QStringLiteral("TypeFormula=\"F\" Formula=\"Lower\""))})}),
         // d comes after a: it starts from the root's choices, not from a's.
         Folder(Src + QStringLiteral("/d"), QStringLiteral("TypeFormula=\"D\" TypeFormulaDir=\"D\""), {Photo(inD)})})))
        << (Lines(0) + Lines(1) + Lines(2) + output.Boxes).join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(Snapshot(Dst), (QMap<QString, QByteArray>{{"up_top.jpg", "T"},
                                                        {"D_a_x/up_ina.jpg", "IA"},
                                                        {"D_a_x/D_b_y/inb.jpg", "IB"},
                                                        {"D_a_x/c/low_inc.jpg", "IC"},
                                                        {"d/up_ind.jpg", "ID"}}));
}

// A photo that takes its folder's mask takes that folder's values of the mask's variables,
// unless it has its own; the plan names the photos as the run does.
TEST_F(RenameRunFixture, PhotosTakeTheVariablesOfTheFolderWhoseMaskTheyTake)
{
    AddMask(QStringLiteral("Lieu"), QStringLiteral("F+\"_\"+VAR1+\"_\"+VAR2"));
    const QString plain = MakePhoto(QStringLiteral("v/plain.jpg"), "P");
    const QString own = MakePhoto(QStringLiteral("v/own.jpg"), "O");
    const QString emptied = MakePhoto(QStringLiteral("v/emptied.jpg"), "E");
    const QString deeper = MakePhoto(QStringLiteral("v/sub/deeper.jpg"), "D");
    const QString elsewhere = MakePhoto(QStringLiteral("w/elsewhere.jpg"), "W");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    const QString xml = ProjectXml(
        QStringLiteral("TypeFormula=\"D\" TypeFormulaDir=\"N\""),
        {Folder(Src + QStringLiteral("/v"), QStringLiteral("TypeFormula=\"F\" Formula=\"Lieu\" VAR1=\"Vacances\" VAR2=\"2024\""),
                {Photo(plain, QStringLiteral("TypeFormula=\"D\"")), Photo(own, QStringLiteral("TypeFormula=\"D\" VAR1=\"Plage\"")),
                 // An empty value is none of the photo's own: left over from a mask it had.
                 Photo(emptied, QStringLiteral("TypeFormula=\"D\" VAR1=\"\"")),
                 // A folder between passes the values on, with those it sets itself.
                 Folder(Src + QStringLiteral("/v/sub"), QStringLiteral("TypeFormula=\"D\" VAR2=\"2025\""), {Photo(deeper)})}),
         // Another folder's photos keep their names: the values go with the mask.
         Folder(Src + QStringLiteral("/w"), QStringLiteral("TypeFormula=\"D\" VAR1=\"Ailleurs\""), {Photo(elsewhere)})});
    const TGenerationPlan plan = Plan(xml);
    QStringList planned;
    for (const TPlanEntry& e : plan.Entries)
        if (!e.IsFolder)
            planned << e.Target;
    ASSERT_TRUE(Run(xml)) << (Lines(0) + Lines(1) + Lines(2) + output.Boxes).join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(Snapshot(Dst), (QMap<QString, QByteArray>{{"v/plain_Vacances_2024.jpg", "P"},
                                                        {"v/own_Plage_2024.jpg", "O"},
                                                        {"v/emptied_Vacances_2024.jpg", "E"},
                                                        {"v/sub/deeper_Vacances_2025.jpg", "D"},
                                                        {"w/elsewhere.jpg", "W"}}));
    EXPECT_EQ(GeneratedPhotos(), planned);
}

// A name no file may carry never reaches the disk: the photo keeps its own name (a warning),
// or, with the stop policy, the run stops on it (an error).
TEST_F(RenameRunFixture, NamesNoFileMayCarry)
{
    AddMask(QStringLiteral("Var"), QStringLiteral("VAR1"));
    const struct {
        const char* name;
        QString var1;
    } rows[] = {{"dot", QStringLiteral(".")},
                {"dotdot", QStringLiteral("..")},
                {"control", QStringLiteral("a\tb.jpg")},
                {"too long", QString(300, QLatin1Char('x')) + QStringLiteral(".jpg")}};
    for (const auto& row : rows) {
        for (const char* policy : {"ignore", "stop"}) {
            QDir(Src).removeRecursively();
            QDir(Dst).removeRecursively();
            output.Clear();
            const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
            Choose(QStringLiteral("move"), QString::fromLatin1(policy), Dst);
            const bool stops = QLatin1String(policy) == QLatin1String("stop");
            const QString var1 = Xml::Escape(row.var1).replace(QLatin1Char('\t'), QStringLiteral("&#x9;"));
            EXPECT_EQ(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Var\""),
                                     {Photo(a, QStringLiteral("VAR1=\"%1\"").arg(var1))})),
                      !stops)
                << row.name << " " << policy;
            EXPECT_EQ(Files(), stops ? (QMap<QString, QByteArray>{{"src/a.jpg", "A"}})
                                     : (QMap<QString, QByteArray>{{"dst/a.jpg", "A"}}))
                << row.name << " " << policy;
            EXPECT_EQ(Lines(stops ? 2 : 1).size(), 1) << row.name << " " << policy;
        }
    }
}

// After a move, a source folder the run emptied goes; one that still holds anything stays.
TEST_F(RenameRunFixture, MoveRemovesTheSourceFoldersItEmptied)
{
    const QString a = MakePhoto(QStringLiteral("emptied/a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("kept/b.jpg"), "B");
    MakePhoto(QStringLiteral("kept/notes.txt"), "N");
    Choose(QStringLiteral("move"), QStringLiteral("stop"), Dst);
    ASSERT_TRUE(Run(ProjectXml({}, {Photo(a), Photo(b)})));
    EXPECT_FALSE(QFileInfo::exists(Src + QStringLiteral("/emptied")));
    EXPECT_TRUE(QFileInfo::exists(Src + QStringLiteral("/kept/notes.txt")));
    EXPECT_EQ(Snapshot(Dst), (QMap<QString, QByteArray>{{"a.jpg", "A"}, {"b.jpg", "B"}}));
}

// A source folder whose photos sit in two folders of the project is found not empty when the
// first one is left and goes when the second is; its emptied subfolder goes before it.
TEST_F(RenameRunFixture, MoveRemovesASourceFolderOnceItsLastPhotoHasGone)
{
    const QString x = MakePhoto(QStringLiteral("p/x.jpg"), "X");
    const QString y = MakePhoto(QStringLiteral("p/sub/y.jpg"), "Y");
    const QString z = MakePhoto(QStringLiteral("p/z.jpg"), "Z");
    Choose(QStringLiteral("move"), QStringLiteral("stop"), Dst);
    ASSERT_TRUE(Run(ProjectXml({}, {Folder(QStringLiteral("one"), {}, {Photo(x)}),
                                    Folder(QStringLiteral("two"), {}, {Photo(y), Photo(z)})})));
    EXPECT_FALSE(QFileInfo::exists(Src + QStringLiteral("/p")));
    EXPECT_EQ(Snapshot(Dst), (QMap<QString, QByteArray>{{"one/x.jpg", "X"}, {"two/y.jpg", "Y"}, {"two/z.jpg", "Z"}}));
}

// Two photos of the batch aiming at one name: the second never replaces the first.
TEST_F(RenameRunFixture, ReplaceNeverOverwritesAPhotoOfTheSameRun)
{
    AddMask(QStringLiteral("Fixed"), QStringLiteral("\"same\""));
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    Choose(QStringLiteral("move"), QStringLiteral("replace"), Dst);
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Fixed\""), {Photo(a), Photo(b)})));
    EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"dst/same.jpg", "A"}, {"src/b.jpg", "B"}}));
    EXPECT_EQ(GeneratedPhotos(), QStringList({Dst + QStringLiteral("/same.jpg"), b}));
}

// The log names every folder a copy or a move makes by what happens to it; the project root,
// which has no folder of its own, stands for the target folder.
TEST_F(RenameRunFixture, FolderLinesSayWhatTheRunDoes)
{
    const struct {
        const char* action;
        const char* folderLine;  // %1 the source folder, %2 where it goes
    } rows[] = {{"copy", "répertoire %1 copié vers %2"}, {"move", "répertoire %1 déplacé vers %2"}};
    for (const auto& row : rows) {
        const QString a = MakePhoto(QStringLiteral("%1/%1-album/a.jpg").arg(QLatin1String(row.action)), "A");
        const QString album = QFileInfo(a).path();
        Choose(QLatin1String(row.action), QStringLiteral("stop"), Dst);
        output.Clear();
        ASSERT_TRUE(Run(ProjectXml({}, {Folder(album, {}, {Photo(a)})}))) << row.action;
        const QStringList lines = Lines(TSeverity::Information);
        EXPECT_TRUE(lines.contains(QStringLiteral("Répertoire de destination : ") + Dst)) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.contains(QString::fromUtf8(row.folderLine).arg(album, Dst + '/' + QFileInfo(album).fileName())))
            << row.action << ": " << lines.join('|').toStdString();
    }
}

TEST_F(RenameRunFixture, EmptyTargetFolderStopsCopyAndMove)
{
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), {});
    EXPECT_FALSE(Run(ProjectXml({}, {Photo(a)})));
    EXPECT_EQ(Lines(2), QStringList({"Destination Directory empty"}));
    EXPECT_EQ(output.Boxes, QStringList({"Destination Directory empty"}));
    EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"src/a.jpg", "A"}}));
}

// A rename leaves files in their folders: a folder's own mask is never evaluated, so a broken one
// cannot stop it. A copy, which makes the folder, stops on it.
TEST_F(RenameRunFixture, ARenameNeverEvaluatesFolderMasks)
{
    AddMask(QStringLiteral("Prefix"), QStringLiteral("\"x_\"+F"));
    AddMask(QStringLiteral("Broken"), QStringLiteral("Nope(F)"));
    AddMask(QStringLiteral("Dots"), QStringLiteral("\"..\""));
    for (const char* folderMask : {"Broken", "Dots"}) {
        for (const char* action : {"rename", "copy"}) {
            QDir(Src).removeRecursively();
            QDir(Dst).removeRecursively();
            output.Clear();
            const QString a = MakePhoto(QStringLiteral("f/a.jpg"), "A");
            Choose(QLatin1String(action), QStringLiteral("stop"), Dst);
            const bool rename = QLatin1String(action) == QLatin1String("rename");
            const QString xml =
                ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Prefix\""),
                           {Folder(Src + QStringLiteral("/f"), QStringLiteral("TypeFormulaDir=\"F\" FormulaDir=\"%1\"").arg(QLatin1String(folderMask)),
                                   {Photo(a)})});
            EXPECT_EQ(Plan(xml).Problems.empty(), rename) << "the plan agrees: " << folderMask << " " << action;
            EXPECT_EQ(Run(xml), rename) << folderMask << " " << action;
            if (rename) {
                EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"src/f/x_a.jpg", "A"}})) << folderMask;
                EXPECT_TRUE(Lines(2).isEmpty()) << Lines(2).join(QLatin1Char('|')).toStdString();
            } else {
                EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"src/f/a.jpg", "A"}})) << folderMask;
            }
        }
    }
}

// A companion that cannot follow its photo is reported in the words of the run's action.
TEST_F(RenameRunFixture, AFailedCompanionIsReportedAsWhatTheRunDoes)
{
    AddMask(QStringLiteral("New"), QStringLiteral("\"NEW\""));
    const struct {
        const char* action;
        const char* failure;  // the start of the line
    } rows[] = {{"rename", "Le fihier NEW.xmp n'a pas pu être renommé : "},
                {"move", "Le fichier %1 n'a pas pu être déplacé vers %2 : "},
                {"copy", "Le fichier %1 n'a pas pu être copié vers %2 : "}};
    for (const auto& row : rows) {
        QDir(Src).removeRecursively();
        QDir(Dst).removeRecursively();
        output.Clear();
        const QString photo = MakePhoto(QStringLiteral("IMG_1.jpg"), "J");
        const QString sidecar = MakePhoto(QStringLiteral("IMG_1.xmp"), "X");
        // The sidecar goes away between the run's look at it and its turn.
        operationBegun = [&](int begun) {
            if (begun == 2)
                QFile::remove(sidecar);
        };
        Choose(QLatin1String(row.action), QStringLiteral("ignore"), Dst);
        EXPECT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""), {Photo(photo)}))) << row.action;
        const bool rename = QLatin1String(row.action) == QLatin1String("rename");
        const QString expected =
            rename ? QString::fromUtf8(row.failure) : QString::fromUtf8(row.failure).arg(sidecar, Dst + QStringLiteral("/NEW.xmp"));
        ASSERT_EQ(Lines(2).size(), 1) << row.action;
        EXPECT_TRUE(Lines(2).first().startsWith(expected)) << Lines(2).first().toStdString();
    }
}
