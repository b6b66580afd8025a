// StrUniqueNumber against a real folder.

#include "FormulaTestSupport.h"
#include "plugins/rename/formula/UniqueNumber.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Each test works in a temporary folder of its own, since the numbers found depend on every entry
// the folder holds.
class UniqueNumber : public TempDirTest {
protected:
    // The formula runs in strict mode with no variable lines. The result comes back without its
    // quotes, unlike that of TTransformExpression::Execute used further down.
    QString Run(const char* formula, bool preview = false)
    {
        return EvaluateFormula(tempDir.path(), QString::fromUtf8(formula), {}, preview, true, RegionalSettings::French());
    }
    // Only the name counts in the search; the single byte is there to make a file.
    void Touch(const QString& name) { WriteTestFile(TempPath(name), "x"); }
};

}  // namespace

TEST_F(UniqueNumber, FreeNameTakesTheStart)
{
    // The number goes in after the first two characters, written with the picture: 5 under "0000"
    // is 0005.
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";2;\"0000\";5)"), QStringLiteral("AB0005CD"));
}

TEST_F(UniqueNumber, NameContainedInAnExistingEntryIsTaken)
{
    // The candidate is searched for anywhere in an entry's name, so text before or after it, such
    // as an extension, does not make it free.
    Touch(QStringLiteral("xAB0005CDy.jpg"));
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";2;\"0000\";5)"), QStringLiteral("AB0006CD"));
    // Folders and hidden entries count as well.
    QDir(tempDir.path()).mkdir(QStringLiteral("AB0006CD"));
    Touch(QStringLiteral(".AB0007CD"));
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";2;\"0000\";5)"), QStringLiteral("AB0008CD"));
}

TEST_F(UniqueNumber, PreviewWritesStarsWithoutLookingAtTheDisk)
{
    Touch(QStringLiteral("AB0005CD"));
    // One star stands for each character of the picture. A position beyond the end of the text
    // puts them at its end, and an empty picture leaves the text as it is.
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";2;\"0000\";5)", true), QStringLiteral("AB****CD"));
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";9;\"00\";5)", true), QStringLiteral("ABCD**"));
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";0;\"\";5)", true), QStringLiteral("ABCD"));
}

TEST_F(UniqueNumber, PastTheBoundTheCountGoesOnInPlainDecimal)
{
    // Uses up every number the one-character picture can show, from 0 to 9, so the search has to
    // go past its bound of 10.
    for (int n = 0; n <= 9; ++n)
        Touch(QStringLiteral("AB%1CD.jpg").arg(n));
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";2;\"0\";0)"), QStringLiteral("AB10CD"));
    Touch(QStringLiteral("AB10CD.jpg"));
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";2;\"0\";0)"), QStringLiteral("AB11CD"));
    // An empty picture reads as "0"; a start beyond the bound is tried once, then plain.
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";2;\"\";3)"), QStringLiteral("AB11CD"));
    // Here 10 is the start itself: AB10CD is taken, and the plain count finds 11.
    EXPECT_EQ(Run("StrUniqueNumber(\"ABCD\";2;\"0\";10)"), QStringLiteral("AB11CD"));
}

TEST_F(UniqueNumber, PictureThatHidesTheNumberMovesOnWithoutTryingEveryNumber)
{
    // The picture shows only its quoted text, so every pictured candidate is "AXB".
    Touch(QStringLiteral("AXB.jpg"));
    // The bound follows the length of the picture, quotes included: 'X' has three characters, so
    // the plain count starts at 1000. AXB is taken for 0 and would be for all the numbers up to
    // there.
    const TUniqueNumberRequest request{QStringLiteral("AB"), 1, QStringLiteral("'X'"), 0};
    EXPECT_EQ(FindUniqueNumber(tempDir.path(), request, RegionalSettings::French()), QStringLiteral("A1000B"));
    // The longer picture puts the bound so high that trying each number below it would not end in
    // any useful time.
    const TUniqueNumberRequest longPicture{QStringLiteral("AB"), 1, QStringLiteral("'XXXXXXXXXXXXXXXX'"), 0};
    Touch(QStringLiteral("AXXXXXXXXXXXXXXXXB"));
    EXPECT_EQ(FindUniqueNumber(tempDir.path(), longPicture, RegionalSettings::French()),
              QStringLiteral("A1000000000000000000B"));
}

TEST_F(UniqueNumber, EmptyFirstCandidateIsLookedFor)
{
    // "#" writes 0 as nothing: the first candidate is the empty text, free only in an empty folder.
    const TUniqueNumberRequest request{QString(), 0, QStringLiteral("#"), 0};
    // Nothing is in the folder yet, so no name can contain the empty text. Once "x" exists, every
    // name contains it, and the search moves on to 1.
    EXPECT_EQ(FindUniqueNumber(tempDir.path(), request, RegionalSettings::French()), QString());
    Touch(QStringLiteral("x"));
    EXPECT_EQ(FindUniqueNumber(tempDir.path(), request, RegionalSettings::French()), QStringLiteral("1"));
}

TEST_F(UniqueNumber, PatternCharactersInTheCandidateMeanThemselves)
{
    // Each file fits one of the candidates below if its special character is read as a pattern:
    // A1*B, [1] and A?1B in that order. None contains the candidate literally, so the first number
    // stays free.
    Touch(QStringLiteral("A1xB.jpg"));
    Touch(QStringLiteral("1"));
    Touch(QStringLiteral("AX1B"));
    const RegionalSettings fr = RegionalSettings::French();
    // A wildcard search for *A1*B* or *[1]* would find the files above.
    TTransformExpression star(tempDir.path(), QStringLiteral("StrUniqueNumber(\"A*B\";1;\"0\";1)"), {}, false, true, fr);
    EXPECT_EQ(star.Execute(), QStringLiteral("\"A1*B\""));
    TTransformExpression bracket(tempDir.path(), QStringLiteral("StrUniqueNumber(\"[]\";1;\"0\";1)"), {}, false, true, fr);
    EXPECT_EQ(bracket.Execute(), QStringLiteral("\"[1]\""));
    TTransformExpression question(tempDir.path(), QStringLiteral("StrUniqueNumber(\"A?B\";2;\"0\";1)"), {}, false, true, fr);
    EXPECT_EQ(question.Execute(), QStringLiteral("\"A?1B\""));
}

TEST_F(UniqueNumber, MissingFolderHoldsNoNamesAndTheFolderGetsItsDelimiter)
{
    const RegionalSettings fr = RegionalSettings::French();
    TTransformExpression missing(TempPath(QStringLiteral("nowhere")), QStringLiteral("StrUniqueNumber(\"AB\";1;\"00\";7)"),
                                 {}, false, true, fr);
    // A folder that cannot be listed has no names to collide with, so the start number is returned
    // and no error is raised.
    EXPECT_EQ(missing.Execute(), QStringLiteral("\"A07B\""));
    EXPECT_TRUE(missing.TargetFolder().endsWith(u'/'));
}

TEST_F(UniqueNumber, ArgumentsMustHaveTheirForms)
{
    // A number in quotes is text and is refused, as is a picture without quotes. The last case
    // passes as a number, since 1,5 is one argument with a decimal comma, but fails for not being
    // whole.
    EXPECT_THROW(Run("StrUniqueNumber(\"ABCD\";\"2\";\"0\";1)"), EIncompatibleTypesError);
    EXPECT_THROW(Run("StrUniqueNumber(\"ABCD\";2;0;1)"), EIncompatibleTypesError);
    EXPECT_THROW(Run("StrUniqueNumber(\"ABCD\";2;\"0\";\"1\")"), EIncompatibleTypesError);
    EXPECT_THROW(Run("StrUniqueNumber(\"ABCD\";1,5;\"0\";1)"), EIntegerConversionError);
}
