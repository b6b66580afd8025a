/*
 * Checks how message patterns are filled and how texts are found by key. A table of patterns goes
 * through FormatMessage, one named test per row, and a TMessageTexts given one text is then asked
 * for it in other letter cases, plain and filled in. Patterns and expected texts are read as
 * UTF-8, since some hold accented letters.
 */
#include "platform/messages/FormatMessage.h"
#include "platform/messages/MessageTexts.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* name;
    const char* pattern;
    QStringList arguments;
    const char* expected;
};
// GoogleTest finds this through the argument's namespace and prints a failing row by its name
// instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatMessageTest : public ::testing::TestWithParam<FormatCase> {};

} // namespace

TEST_P(FormatMessageTest, FillsPlaceholdersInOrder)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatMessage(QString::fromUtf8(c.pattern), c.arguments), QString::fromUtf8(c.expected));
}

// Arguments go in as they are: a filler that scanned its own output again would turn "%s puis %s"
// with {"%s", "b"} into "b puis %s".
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatMessageTest,
    ::testing::Values(
        FormatCase{"InOrder", "%s copié vers %s", {"a.jpg", "b.jpg"}, "a.jpg copié vers b.jpg"},
        FormatCase{"Numbers", "%d opération(s), %d laissée(s)", {"3", "0"}, "3 opération(s), 0 laissée(s)"},
        FormatCase{"PercentSign", "100%% de %s", {"x"}, "100% de x"},
        FormatCase{"ArgumentHoldingAPlaceholder", "%s puis %s", {"%s", "b"}, "%s puis b"},
        FormatCase{"MorePlaceholdersThanArguments", "%s et %s", {"a"}, "a et %s"},
        FormatCase{"MoreArgumentsThanPlaceholders", "seul %s", {"a", "b"}, "seul a"},
        FormatCase{"OtherPercentLettersStay", "%x %s %", {"a"}, "%x a %"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageTextsTest, KeysIgnoreCaseAndAMissingKeyShowsItself)
{
    TMessageTexts texts;
    texts.Set(QStringLiteral("FileCopyOk"), QStringLiteral("%s copied to %s"));
    EXPECT_EQ(texts.Text(QStringLiteral("filecopyok")), QStringLiteral("%s copied to %s"));
    EXPECT_EQ(texts.Format(QStringLiteral("FILECOPYOK"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("a copied to b"));
    EXPECT_EQ(texts.Text(QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));
}
