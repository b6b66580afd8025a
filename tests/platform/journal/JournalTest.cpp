// The journal's lines for any file name, a journal cut short by a kill, pruning, and the
// fingerprint that tells a file the run left from a changed one.
#include "platform/journal/Journal.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

struct NameRow {
    std::string name;
    QString path;
};

class JournalLineTest : public ::testing::TestWithParam<NameRow> {};

const NameRow NameRows[] = {
    {"plain", QStringLiteral("/photos/IMG_0001.jpg")},
    {"new_line_and_tab", QStringLiteral("/photos/a\nb\tc.jpg")},
    {"quote_and_backslash", QStringLiteral("/photos/\"q\"\\x.jpg")},
    {"controls_and_accents", QStringLiteral("/photos/\x01\x1f\u00e9t\u00e9 \u65e5\u672c.jpg")},
    {"json_looking", QStringLiteral("/photos/{\"op\":\"copy\"}.jpg")},
};

} // namespace

TEST_P(JournalLineTest, AnyFileNameReadsBackAsWritten)
{
    TJournalEntry entry{TJournalOp::Move, GetParam().path, GetParam().path + QStringLiteral(".moved"), {}, {}, {}};
    entry.Facts = {true, 123456789012LL, 1700000000, 999999999, 0xfedcba9876543210ULL};
    entry.Kept = GetParam().path + QStringLiteral(".kept");
    const QByteArray line = Journal::Line(entry);
    EXPECT_EQ(line.count('\n'), 1) << "one line whatever the name";
    TJournalEntry back;
    ASSERT_TRUE(Journal::ParseLine(line, back));
    EXPECT_EQ(back.Op, entry.Op);
    EXPECT_EQ(back.Source, entry.Source);
    EXPECT_EQ(back.Target, entry.Target);
    EXPECT_EQ(back.Kept, entry.Kept);
    EXPECT_EQ(back.Facts.Size, entry.Facts.Size);
    EXPECT_EQ(back.Facts.MTimeSec, entry.Facts.MTimeSec);
    EXPECT_EQ(back.Facts.MTimeNsec, entry.Facts.MTimeNsec);
    EXPECT_EQ(back.Facts.Hash, entry.Facts.Hash);
}

INSTANTIATE_TEST_SUITE_P(Names, JournalLineTest, ::testing::ValuesIn(NameRows), RowName());

class JournalFileTest : public TempDirTest {};

TEST_F(JournalFileTest, LineCutShortByAKillEndsWhatIsKnown)
{
    const QString folder = TempPath(QStringLiteral("journals"));
    QString path;
    {
        TJournalWriter writer(folder, QStringLiteral("/p/Vacances été.mrn"), QStringLiteral("move"));
        for (const char* name : {"a", "b"})
            ASSERT_EQ(writer.Record({TJournalOp::Move, QLatin1String(name), QLatin1String(name) + QStringLiteral("2"),
                                     {true, 1, 2, 3, 4}, {}, {}}),
                      QString());
        path = writer.Path();
    }
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(QStringLiteral("_Vacances_été.jsonl"))) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("{\"op\":\"move\",\"source\":\"c\",\"tar");
    file.close();

    TJournal journal;
    ASSERT_TRUE(Journal::Read(path, journal, nullptr));
    EXPECT_EQ(journal.Action, QStringLiteral("move"));
    ASSERT_EQ(journal.Entries.size(), 2u);
    EXPECT_EQ(journal.Entries[1].Source, QStringLiteral("b"));
    EXPECT_EQ(Journal::Last(folder), path);
    Journal::MarkUndone(path);
    EXPECT_EQ(Journal::Last(folder), QString()) << "a run taken back is not the last run any more";
}

TEST_F(JournalFileTest, OnlyTheNewestJournalsAndTheirKeptOriginalsStay)
{
    const QString folder = TempPath(QStringLiteral("journals"));
    QStringList made;
    for (int i = 0; i < Journal::KeepCount + 2; ++i) {
        TJournalWriter writer(folder, QStringLiteral("p"), QStringLiteral("rename"));
        QString error;
        const QString kept = writer.KeepPath(QStringLiteral("/x/a.jpg"), &error);
        ASSERT_FALSE(kept.isEmpty()) << error.toStdString();
        WriteTestFile(kept, "original");
        made << writer.Path();
    }
    const QStringList left = Journal::List(folder);
    ASSERT_EQ(left.size(), Journal::KeepCount);
    EXPECT_EQ(left.first(), made.last());
    EXPECT_EQ(left.last(), made.at(2));
    EXPECT_FALSE(QFileInfo::exists(made.first()));
    EXPECT_FALSE(QFileInfo::exists(made.first().chopped(6) + QStringLiteral(".kept")));
    EXPECT_TRUE(QFileInfo::exists(made.last().chopped(6) + QStringLiteral(".kept")));
}

// The fingerprint sees a change in the first or the last 64 KiB, and a change of size.
TEST_F(JournalFileTest, FingerprintSeesChangesAtEitherEnd)
{
    QByteArray bytes(200 * 1024, 'x');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const QString path = TempPath(QStringLiteral("photo.jpg"));
    WriteTestFile(path, bytes);
    const TFileFacts original = FileFacts::Read(path);
    ASSERT_TRUE(original.Exists);
    EXPECT_EQ(original.Size, bytes.size());
    for (qsizetype at : {qsizetype(0), qsizetype(64 * 1024 - 1), bytes.size() - 64 * 1024, bytes.size() - 1}) {
        QByteArray changed = bytes;
        changed[at] = char(changed[at] + 1);
        WriteTestFile(path, changed);
        EXPECT_FALSE(FileFacts::Read(path).SameContent(original)) << "byte " << at;
    }
    WriteTestFile(path, bytes + "y");
    EXPECT_FALSE(FileFacts::Read(path).SameContent(original));
    WriteTestFile(path, bytes);
    EXPECT_TRUE(FileFacts::Read(path).SameContent(original));
}
