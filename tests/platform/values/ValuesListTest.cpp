/*
 * Checks the helpers that keep "Name=Value" lines in a string list. FromText and ToText convert
 * between one text and its lines; Value, IndexOfName and SetValue find a line by its name,
 * whatever the letter case.
 */
#include "platform/values/ValuesList.h"
#include "tests/support/TestSupport.h"

using namespace ValuesList;

TEST(ValuesList, SplitsAndJoinsWithCrLf)
{
    // A closing line break does not produce an empty last line, and ToText puts none after the
    // last line.
    EXPECT_EQ(FromText(QStringLiteral("a=1\r\nb=2\r\n")), (QStringList{"a=1", "b=2"}));
    EXPECT_EQ(FromText(QStringLiteral("a=1\nb=2")), (QStringList{"a=1", "b=2"}));
    EXPECT_TRUE(FromText(QString()).isEmpty());
    EXPECT_EQ(ToText({"a=1", "b=2"}), QStringLiteral("a=1\r\nb=2"));
}

TEST(ValuesList, ValueIsEverythingAfterTheFirstEquals)
{
    const QStringList lines{"Formula=A=B", "Empty=", "NoEquals"};
    EXPECT_EQ(Value(lines, "formula"), QStringLiteral("A=B"));
    EXPECT_EQ(NameOf(lines[0]), QStringLiteral("Formula"));
    EXPECT_EQ(Value(lines, "Empty"), QString());
    EXPECT_EQ(Value(lines, "Absent"), QString());
    EXPECT_EQ(IndexOfName(lines, "NoEquals"), -1);  // a line without "=" names nothing
}

TEST(ValuesList, SetValueReplacesAppendsOrDrops)
{
    QStringList lines{"A=1", "B=2"};
    // The line keeps its place but takes the caller's spelling of the name: "B=2" becomes "b=3".
    SetValue(lines, "b", "3");
    EXPECT_EQ(lines, (QStringList{"A=1", "b=3"}));
    SetValue(lines, "C", "x=y");
    EXPECT_EQ(lines, (QStringList{"A=1", "b=3", "C=x=y"}));
    // An empty value removes the line. Value gives an empty string for a missing name too, so a
    // reader of the value sees no difference.
    SetValue(lines, "A", "");
    EXPECT_EQ(lines, (QStringList{"b=3", "C=x=y"}));
}

TEST(ValuesList, ReadsBooleansAsTheFilesWriteThem)
{
    struct Row { const char* text; bool fallback; bool expected; };
    // Numbers other than 0 are true, so -1, 1 and 5 all count. An empty text gives the fallback,
    // whichever it is.
    const Row rows[] = {
        {"-1", false, true}, {"1", false, true}, {"5", false, true}, {"True", false, true}, {"true", false, true},
        {"0", true, false}, {"False", true, false}, {"", false, false}, {"", true, true}, {"oui", true, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ReadBoolean(QString::fromLatin1(r.text), r.fallback), r.expected) << r.text;
}
