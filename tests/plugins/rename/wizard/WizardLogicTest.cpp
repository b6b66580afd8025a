// The wizard's rules without widgets: route, name checks, code insertion, filling from a
// mask, the code list and the finish's writing and deleting.
#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"
#include "plugins/rename/formula/TransformExpression.h"
#include "plugins/rename/wizard/CodeList.h"
#include "plugins/rename/wizard/MaskEditing.h"
#include "plugins/rename/wizard/MaskNameCheck.h"
#include "plugins/rename/wizard/WizardRoute.h"
#include "tests/plugins/rename/wizard/WizardTestSupport.h"
#include "tests/platform/exif/PhotoFixtures.h"

#include <QDir>
#include <QFileInfo>

namespace {

using WizardLogicTest = WizardFixture;

// Keeps list order, so one comparison checks both which groups exist and their order.
QStringList GroupKeys(const QList<TCodeGroup>& groups)
{
    QStringList keys;
    for (const TCodeGroup& g : groups)
        keys << g.Key;
    return keys;
}

// Returns the first row whose code matches exactly, or null. The pointer leads into the caller's
// list, so pass a named list that outlives it, since a row from a temporary one would dangle.
// Callers that read the row without a check rely on the code being present.
const TCodeRow* FindRow(const QList<TCodeGroup>& groups, const QString& code)
{
    for (const TCodeGroup& g : groups)
        for (const TCodeRow& row : g.Rows)
            if (row.Code == code)
                return &row;
    return nullptr;
}

} // namespace

TEST(WizardRoute, SelectionDecidesTheStartAndTheRoute)
{
    // With 3 as the second argument, 2 is the one selection here that starts as Modify. No
    // selection (-1), the first two indexes and 3 itself, just past the end of a list of three,
    // start as Create.
    const struct {
        int selected;
        TWizardAction start;
    } rows[] = {{-1, TWizardAction::Create}, {0, TWizardAction::Create}, {1, TWizardAction::Create},
                {2, TWizardAction::Modify}, {3, TWizardAction::Create}};
    for (const auto& row : rows)
        EXPECT_EQ(WizardRoute::StartAction(row.selected, 3), row.start) << "selection " << row.selected;
    EXPECT_EQ(WizardRoute::Pages(TWizardAction::Delete), QList<int>({WelcomePage}));
    for (TWizardAction action : {TWizardAction::Create, TWizardAction::Modify})
        EXPECT_EQ(WizardRoute::Pages(action), QList<int>({WelcomePage, DefineMaskPage, AddVarsPage, FormulaPage}));
}

TEST_F(WizardLogicTest, NameChecks)
{
    AddMask(QStringLiteral("Vacances"), QStringLiteral("F"));
    AddMask(QStringLiteral("Autre"), QStringLiteral("F"));
    // Both masks exist in the folder, so "Vacances" passes because it is the current name, while
    // "Autre" is taken. The names in brackets have no file here and are taken because the rules
    // list them.
    TMaskNameRules rules{QStringLiteral("Vacances"), {QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)")}, {folder, {}}};
    const struct {
        const char* name;
        QString text;
        TMaskNameFault fault;
    } rows[] = {
        {"own name", QStringLiteral("Vacances"), TMaskNameFault::None},
        {"new name", QStringLiteral("Noël 2005"), TMaskNameFault::None},
        {"another mask", QStringLiteral("Autre"), TMaskNameFault::Taken},
        {"fixed entry", QStringLiteral("(Aucun)"), TMaskNameFault::Taken},
        {"empty is for the finish", QString(), TMaskNameFault::None},
        {"slash", QStringLiteral("a/b"), TMaskNameFault::Separator},
        {"backslash", QStringLiteral("a\\b"), TMaskNameFault::Separator},
        {"parent folder", QStringLiteral("../Autre"), TMaskNameFault::Separator},
        {"tab", QStringLiteral("a\tb"), TMaskNameFault::Control},
        {"line feed", QStringLiteral("a\nb"), TMaskNameFault::Control},
        {"dot", QStringLiteral("."), TMaskNameFault::Dots},
        {"dots", QStringLiteral("..."), TMaskNameFault::Dots},
        {"dotted name", QStringLiteral("v1.2"), TMaskNameFault::None},
    };
    // Dots is for names made of dots alone: "..." is refused, "v1.2" passes and "../Autre" is
    // reported for its slash. An empty name gets None, so None does not mean that a name was
    // typed.
    for (const auto& row : rows)
        EXPECT_EQ(CheckMaskName(row.text, rules), row.fault) << row.name;
    // A fixed entry stays taken while it is the opener's selection.
    rules.CurrentName = QStringLiteral("(Aucun)");
    EXPECT_EQ(CheckMaskName(QStringLiteral("(Aucun)"), rules), TMaskNameFault::Taken);
    // The four faults met above each need a text under their key. The checks before compare enum
    // values and would not notice a missing one.
    for (TMaskNameFault fault : {TMaskNameFault::Taken, TMaskNameFault::Separator, TMaskNameFault::Control, TMaskNameFault::Dots})
        EXPECT_TRUE(messages.Contains(QLatin1String(MaskNameFaultKey(fault)))) << MaskNameFaultKey(fault);
}

TEST(MaskEditing, InsertCodeAtTheSelection)
{
    // A selection is a start and a length. {1, 3} in "ABCDEF" covers "BCD", so inserting "F" gives
    // "A" + "F" + "EF", and an empty code just removes the three letters. A start past the end,
    // such as 5 in a text of one character, counts as the end, so the code is appended.
    const struct {
        const char* name;
        QString formula;
        TFormulaSelection selection;
        QString code, result;
    } rows[] = {
        {"at the start", QStringLiteral("F"), {0, 0}, QStringLiteral("EXT"), QStringLiteral("EXTF")},
        {"in place of the selection", QStringLiteral("ABCDEF"), {1, 3}, QStringLiteral("F"), QStringLiteral("AFEF")},
        {"group row removes the selection", QStringLiteral("ABCDEF"), {1, 3}, QString(), QStringLiteral("AEF")},
        {"at the end", QStringLiteral("F"), {1, 0}, QStringLiteral("+EXT"), QStringLiteral("F+EXT")},
        {"selection beyond the text", QStringLiteral("F"), {5, 4}, QStringLiteral("+S"), QStringLiteral("F+S")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MaskEditing::InsertCode(row.formula, row.selection, row.code), row.result) << row.name;
}

TEST(MaskEditing, FillingKeepsWhatIsTypedAndStopsAtAVarOutOfOrder)
{
    // The variables come in the order 1, 3, 2, 4. VAR3 is taken after VAR1 because a gap is
    // allowed. VAR2 then goes backwards and ends the filling, so VAR4 is not reached although its
    // own place is free.
    const auto document = Xml::ParseText(QStringLiteral(
        "<Formula FileType=\"MarrowbyTools-Rename-Template\"><Name>Modèle</Name>"
        "<Comments><Comment Line=\"du modèle\"/></Comments><Formula>VAR1+VAR3</Formula><Vars>"
        "<Var Code=\"VAR1\" Name=\"Un\" DefaultValue=\"1\"/><Var Code=\"VAR3\" Name=\"Trois\" DefaultValue=\"3\"/>"
        "<Var Code=\"VAR2\" Name=\"Deux\" DefaultValue=\"2\"/><Var Code=\"VAR4\" Name=\"Quatre\" DefaultValue=\"4\"/>"
        "</Vars></Formula>"));
    TMaskTemplate fields;
    fields.Comments = {QStringLiteral("tapé")};
    fields.Vars = MaskTemplates::EmptyVars();
    fields.Vars[1].Name = QStringLiteral("gardé");
    MaskEditing::FillFromMask(fields, *document);
    EXPECT_EQ(fields.Name, "Modèle");
    EXPECT_EQ(fields.Comments, QStringList({QStringLiteral("tapé")}));
    EXPECT_EQ(fields.Formula, "VAR1+VAR3");
    EXPECT_EQ(fields.Vars[0].Name, "Un");
    EXPECT_EQ(fields.Vars[1].Name, "gardé") << "VAR2 comes after VAR3: out of order";
    EXPECT_EQ(fields.Vars[2].Name, "Trois");
    EXPECT_EQ(fields.Vars[3].Name, "") << "nothing after the child out of order";
}

TEST_F(WizardLogicTest, CodeGroupsFollowTheSource)
{
    const QString photo = SamplePhoto();
    const QString album = TempPath(QStringLiteral("album"));
    QDir().mkpath(album);
    // The photo, date and EXIF groups appear for the sample photo, but not for an existing folder
    // or a missing file. The function group comes last in both lists, which the tests rely on when
    // they call last().
    const QStringList photoGroups = {"FileInfos", "SystemInfos", "PhotoInfos", "DateTakenInfos", "EXIFInfos", "FunctionInfos"};
    const QStringList otherGroups = {"FileInfos", "SystemInfos", "FunctionInfos"};
    EXPECT_EQ(GroupKeys(BuildCodeGroups(photo, messages, RegionalSettings::French())), photoGroups);
    EXPECT_EQ(GroupKeys(BuildCodeGroups(album, messages, RegionalSettings::French())), otherGroups);
    EXPECT_EQ(GroupKeys(BuildCodeGroups(TempPath("missing.jpg"), messages, RegionalSettings::French())), otherGroups);

    const auto groups = BuildCodeGroups(photo, messages, RegionalSettings::French());
    EXPECT_EQ(groups.first().Name, "Informations du Fichier");
    const TCodeRow* f = FindRow(groups, QStringLiteral("F"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Name, "Nom de fichier");
    EXPECT_EQ(f->Example, "photo");
    EXPECT_EQ(FindRow(groups, QStringLiteral("F_CFT"))->Example, "photo.jpg");
    const TCodeRow* date = FindRow(groups, QStringLiteral("DATETIMEORIGINAL"));
    ASSERT_TRUE(date) << "the sample photo's EXIF";
    EXPECT_EQ(date->Name, "Date Time Original");
    // EXIF stores dates with colons, as in "2021:05:06 12:00:00", so a slash shows that the value
    // was read as a date and written in the regional format, not copied as raw text.
    EXPECT_TRUE(date->Example.contains(QLatin1Char('/'))) << "as date-time text: " << date->Example.toStdString();
    const TCodeRow* taken = FindRow(groups, QStringLiteral("DATETAKEN"));
    ASSERT_TRUE(taken) << "every file's date taken";
    EXPECT_EQ(taken->Name, "Date de prise de vue (la meilleure trouvée)");
    EXPECT_EQ(taken->Example, date->Example);  // the sample's date is its DateTimeOriginal
    EXPECT_EQ(FindRow(groups, QStringLiteral("DATESOURCE"))->Example, "original");
    // A missing file keeps the names that need no file, without examples.
    const auto missing = BuildCodeGroups(TempPath("missing.jpg"), messages, RegionalSettings::French());
    EXPECT_TRUE(FindRow(missing, QStringLiteral("EXT")));
    EXPECT_FALSE(FindRow(missing, QStringLiteral("S")));
    // The limit is inclusive. An example of exactly CodeTextMax characters may have been cut,
    // which is why the test of the examples below skips that length.
    for (const TCodeGroup& g : groups)
        for (const TCodeRow& row : g.Rows)
            EXPECT_LE(row.Example.size(), CodeTextMax) << row.Code.toStdString();
    EXPECT_EQ(groups.last().Rows.first().Code, "+");
    EXPECT_EQ(FindRow(groups, QStringLiteral("StrCat(\"XX\";\"YY\")"))->Example, "StrCat(\"ABC\";\"DEF\") -> ABCDEF");
}

// The examples of the operators and functions show what the formula gives: each
// "expression -> result" evaluated as a mask would be (French settings, as the texts are).
TEST_F(WizardLogicTest, OperatorAndFunctionExamplesShowTheirResults)
{
    // The function group needs no photo, so a missing file will do. It is copied out, because the
    // list it comes from is a temporary.
    const TCodeGroup functions = BuildCodeGroups(TempPath(QStringLiteral("missing.jpg")), messages, RegionalSettings::French()).last();
    ASSERT_EQ(functions.Key, QStringLiteral("FunctionInfos"));
    for (const TCodeRow& row : functions.Rows) {
        const qsizetype arrow = row.Example.lastIndexOf(QStringLiteral("->"));
        // Examples of a kind (A+B, Random) or cut to the list's width say no exact result.
        if (arrow < 0 || row.Example.size() >= CodeTextMax || row.Code == QLatin1String("Random") ||
            row.Example.startsWith(QLatin1String("A+B")))
            continue;
        // For "StrCat("ABC";"DEF") -> ABCDEF" the left part is the call to evaluate. Skipping the
        // two characters of the arrow and trimming leaves "ABCDEF" as the expected result.
        const QString expression = row.Example.left(arrow).trimmed();
        QString expected = row.Example.mid(arrow + 2).trimmed();
        // Quotes around an expected text are notation, so one pair is removed. The length test
        // spares a lone quote character, which both starts and ends with a quote.
        if (expected.size() >= 2 && expected.startsWith(QLatin1Char('"')) && expected.endsWith(QLatin1Char('"')))
            expected = expected.mid(1, expected.size() - 2);
        QString result;
        // An example may show an error as its result, so the message of a thrown error is compared
        // just like a value.
        try {
            EvaluateFormula(QString(), expression, {}, false, true, RegionalSettings::French(), &result);
        } catch (const EMarrowbyError& e) {
            result = e.Message();
        }
        EXPECT_EQ(result, expected) << row.Example.toStdString();
    }
}

TEST(CodeList, TagDescriptions)
{
    // "DateTimeOriginal" and "ExifImageWidth" get a space before each inner capital. "GPSLatitude"
    // and "FNumber", which open with more than one capital, come back unchanged.
    const std::pair<QString, QString> rows[] = {{"DateTimeOriginal", "Date Time Original"},
                                                {"GPSLatitude", "GPSLatitude"},
                                                {"ExifImageWidth", "Exif Image Width"},
                                                {"FNumber", "FNumber"}};
    for (const auto& [tag, description] : rows)
        EXPECT_EQ(TagDescription(tag), description);
}

TEST_F(WizardLogicTest, VarsGroupListsCaptionedVariables)
{
    // Just the fifth row gets a caption, so the group has one row, while VarLines keeps all nine.
    // Index 4 there is therefore still VAR5.
    QList<TMaskVar> vars = MaskTemplates::EmptyVars();
    vars[4] = {QStringLiteral("VAR5"), QStringLiteral("Lieu"), QStringLiteral("Paris")};
    const TCodeGroup group = VarsGroup(vars, messages);
    ASSERT_EQ(group.Rows.size(), 1);
    EXPECT_EQ(group.Rows[0].Code, "VAR5");
    EXPECT_EQ(group.Rows[0].Example, "Paris");
    EXPECT_EQ(MaskEditing::VarLines(vars).at(4), "VAR5=Paris");
    EXPECT_EQ(MaskEditing::VarLines(vars).size(), 9) << "every row, captioned or not";
}

TEST_F(WizardLogicTest, ChangingAMaskWritesBeforeItDeletes)
{
    AddMask(QStringLiteral("Ancien"), QStringLiteral("F"));
    TMaskTemplate mask;
    mask.Name = QStringLiteral("Nouveau");
    mask.Formula = QStringLiteral("EXT");
    mask.Vars = MaskTemplates::EmptyVars();
    // A folder in the way of the new file: the write fails and the old mask stays.
    QDir().mkpath(MaskFile(QStringLiteral("Nouveau")));
    // The old file is still there and no notice was shown after the failure, so both the deletion
    // and the notice must come after a successful write.
    EXPECT_THROW(MaskEditing::SaveMask(folder, mask, QStringLiteral("Ancien"), messages), EMarrowbyError);
    EXPECT_TRUE(QFileInfo(MaskFile(QStringLiteral("Ancien"))).isFile());
    EXPECT_TRUE(dialogs.Asked.isEmpty());

    // With the way clear the same call succeeds. As the name differs from the old one, the old
    // file goes once the new one is written.
    QDir(MaskFile(QStringLiteral("Nouveau"))).removeRecursively();
    MaskEditing::SaveMask(folder, mask, QStringLiteral("Ancien"), messages);
    EXPECT_FALSE(QFileInfo::exists(MaskFile(QStringLiteral("Ancien"))));
    EXPECT_TRUE(QFileInfo(MaskFile(QStringLiteral("Nouveau"))).isFile());
    EXPECT_EQ(dialogs.Asked, QStringList({QStringLiteral("Le masque \"Nouveau\" a été sauvé")}));
}

TEST_F(WizardLogicTest, DeleteAsksFirst)
{
    AddMask(QStringLiteral("Vacances"), QStringLiteral("F"));
    // One answer is queued for each expected dialog. No ends the call after the question; after
    // Yes a second dialog reports the deletion, hence the extra mrOk below.
    dialogs.Answers = {mrNo};
    EXPECT_FALSE(MaskEditing::DeleteMaskAsked(folder, QStringLiteral("Vacances"), false, messages));
    EXPECT_TRUE(QFileInfo(MaskFile(QStringLiteral("Vacances"))).isFile());
    dialogs.Answers = {mrYes, mrOk};
    EXPECT_TRUE(MaskEditing::DeleteMaskAsked(folder, QStringLiteral("Vacances"), false, messages));
    EXPECT_FALSE(QFileInfo::exists(MaskFile(QStringLiteral("Vacances"))));
    // The texts add up over both calls: one question from the refused attempt, then a question and
    // a notice from the accepted one.
    EXPECT_EQ(dialogs.Asked, QStringList({QStringLiteral("Voulez-vous supprimer le maque \"Vacances\" ?"),
                                          QStringLiteral("Voulez-vous supprimer le maque \"Vacances\" ?"),
                                          QStringLiteral("Le masque \"Vacances\" a été supprimé!")}));
}

TEST_F(WizardLogicTest, PreviewNamesTheSampleByItsCamerasCorrectedClock)
{
    const QString sample = TempPath(QStringLiteral("sample.jpg"));
    // The camera's make and model are written because the clock entry below names the same pair;
    // the capture time is what it shifts.
    PhotoMetadata metadata;
    metadata.exif = {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "EOS"},
                     {"Exif.Photo.DateTimeOriginal", "2021:05:06 12:00:00"}};
    WritePhoto(sample, MakeJpeg(QuadrantImage(8, 8)), metadata);
    MaskEditing::TResultContext context{sample, {}, RegionalSettings::French(), {}};
    // Here mm is the month and nn the minutes. The formula gives no extension, so the ".jpg" in
    // the results is added by ComputeResult.
    const QString formula = QStringLiteral("FormatDate(\"yyyymmdd_hhnnss\";DATETAKEN)");
    EXPECT_EQ(MaskEditing::ComputeResult(context, formula, {}), QStringLiteral("20210506_120000.jpg"));
    // The correction is in seconds: 12:00:00 less 90 seconds is 11:58:30. The file is not touched,
    // so the new name comes from this entry alone.
    context.Clock.Add({{QStringLiteral("Canon"), QStringLiteral("EOS"), {}}, {}, -90, {}});
    EXPECT_EQ(MaskEditing::ComputeResult(context, formula, {}), QStringLiteral("20210506_115830.jpg"));
}
