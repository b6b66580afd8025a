// The journal's lines for any file name, a journal cut short by a kill, pruning, the
// fingerprints that tell a file the run left from a changed one, and journals of the first
// version still taken back.
#include "platform/files/FileActions.h"
#include "platform/journal/Journal.h"
#include "platform/journal/Undo.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace {

// The labels keep to letters and underscores, the characters GoogleTest accepts in the name of a
// parameterised test.
struct NameRow {
    std::string name;
    QString path;
};

class JournalLineTest : public ::testing::TestWithParam<NameRow> {};

// Each row holds something a one-line JSON record must escape or leave alone: a line break would
// split the record, a quote or backslash would end or bend the string, control characters are not
// allowed raw, and the last name looks like a member of the record itself.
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
    entry.Facts = {.Exists = true, .Size = 123456789012LL, .MTimeSec = 1700000000, .MTimeNsec = 999999999,
                   .Hash = 0xfedcba9876543210ULL, .Hashed = true};
    entry.Kept = GetParam().path + QStringLiteral(".kept");
    const QByteArray line = Journal::Line(entry, QByteArrayLiteral("0123456789abcdef0123456789abcdef"));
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
    EXPECT_TRUE(back.Facts.Hashed);
}

INSTANTIATE_TEST_SUITE_P(Names, JournalLineTest, ::testing::ValuesIn(NameRows), RowName());

// A file known by its identity carries its whole inode number (more than a JSON number holds
// exactly) and no hash; a file operation known neither way is no line of the journal.
TEST(JournalIdentityLineTest, InodeReadsBackWhole)
{
    TJournalEntry entry{TJournalOp::Rename, QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg"), {}, {}, {}};
    entry.Facts = {.Exists = true, .Size = 5, .MTimeSec = 1700000000, .MTimeNsec = 7, .Inode = 0xfedcba9876543211ULL};
    const QByteArray line = Journal::Line(entry, QByteArrayLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(line.contains("\"hash\"")) << line.constData();
    TJournalEntry back;
    ASSERT_TRUE(Journal::ParseLine(line, back));
    EXPECT_FALSE(back.Facts.Hashed);
    EXPECT_EQ(back.Facts.Inode, entry.Facts.Inode);
    EXPECT_EQ(back.Facts.MTimeNsec, 7);
    EXPECT_FALSE(Journal::ParseLine(R"({"op":"rename","source":"/p/a.jpg","target":"/p/b.jpg","size":5,"mtime":"1.0"})", back));
}

class JournalFileTest : public TempDirTest {};

TEST_F(JournalFileTest, LineCutShortByAKillEndsWhatIsKnown)
{
    const QString folder = TempPath(QStringLiteral("journals"));
    QString path;
    {
        TJournalWriter writer(folder, {QStringLiteral("/p/Vacances été.mrn"), QStringLiteral("move")});
        for (const char* name : {"a", "b"})
            ASSERT_EQ(writer.Record({TJournalOp::Move, QLatin1String(name), QLatin1String(name) + QStringLiteral("2"),
                                     {.Exists = true, .Size = 1, .Hash = 4, .Hashed = true}, {}, {}}),
                      QString());
        path = writer.Path();
    }
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(QStringLiteral("Z-000_Vacances_été.jsonl"))) << path.toStdString();
    const qint64 started = Journal::StartOf(QFileInfo(path).fileName(), 0, QTimeZone::systemTimeZone()).Moment;
    EXPECT_LE(std::abs(started - QDateTime::currentMSecsSinceEpoch()), 60 * 1000) << "named by its start in UTC";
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

// The project before the run travels in the first line, whatever it holds; the program's line
// of the project the run left follows a line a kill cut short and is no operation to take back.
TEST_F(JournalFileTest, KeepsTheProjectBeforeTheRunAndTheOneItLeft)
{
    const QString folder = TempPath(QStringLiteral("journals"));
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\r\n<MarrowbyTools FileType=\"T\">\r\n"
                                        "  <Items><Values File=\"/p/\"été\".jpg\" Menu=\"0\"/></Items>\r\n</MarrowbyTools>\r\n");
    QString path;
    {
        TJournalWriter writer(folder, {QStringLiteral("/p/v.mrn"), QStringLiteral("move"), text, {}, {}});
        ASSERT_EQ(writer.Record({TJournalOp::Move, QStringLiteral("a"), QStringLiteral("a2"),
                                 {.Exists = true, .Size = 1, .Hash = 4, .Hashed = true}, {}, {}}),
                  QString());
        path = writer.Path();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("{\"op\":\"move\",\"sou");
    file.close();
    const QByteArray digest = Journal::ProjectDigest(text.toUtf8());
    ASSERT_EQ(Journal::RecordProjectResult(path, digest), QString());

    TJournal journal;
    ASSERT_TRUE(Journal::Read(path, journal, nullptr));
    EXPECT_EQ(journal.ProjectText, text);
    EXPECT_EQ(journal.ProjectResult, digest);
    EXPECT_TRUE(journal.Faults.empty()) << "the project line is sealed as the run's own lines are";
    EXPECT_TRUE(Journal::Closed(path));
    ASSERT_EQ(journal.Entries.size(), 1u);
    EXPECT_EQ(journal.Entries[0].Target, QStringLiteral("a2"));
}

TEST_F(JournalFileTest, OnlyTheNewestJournalsAndTheirKeptOriginalsStay)
{
    const QString folder = TempPath(QStringLiteral("journals"));
    QStringList made;
    for (int i = 0; i < Journal::KeepCount + 2; ++i) {
        TJournalWriter writer(folder, {QStringLiteral("p"), QStringLiteral("rename")});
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

namespace {

// Paris changed its clocks on 29 October 2023 (03:00 summer time became 02:00, so the clock
// showed 02:00 to 03:00 twice: 00:00 to 01:00 UTC, then 01:00 to 02:00 UTC) and on 31 March
// 2024 (02:00 became 03:00: no clock showed 02:30).
QTimeZone Paris() { return QTimeZone("Europe/Paris"); }

qint64 Utc(const char* iso) { return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs).toMSecsSinceEpoch(); }

struct StartRow {
    std::string name;
    QString fileName;
    const char* made;  // the earliest time the file system knows of the file
    const char* start;
    int sequence;
};

class JournalStartTest : public ::testing::TestWithParam<StartRow> {};

const StartRow StartRows[] = {
    {"UtcName", "20231029-003000-000Z-000_p.jsonl", "2030-01-01T00:00:00Z", "2023-10-29T00:30:00Z", 0},
    {"UtcNameWithItsSequence", "20231029-003000-000Z-012_p.jsonl", "2030-01-01T00:00:00Z", "2023-10-29T00:30:00Z", 12},
    {"LocalNameInSummer", "20230715-120000-000_p.jsonl", "2023-07-15T10:00:00.2Z", "2023-07-15T10:00:00Z", 0},
    {"LocalNameInWinter", "20231215-120000-000_p.jsonl", "2023-12-15T11:00:00.2Z", "2023-12-15T11:00:00Z", 0},
    {"LocalNameJustBeforeTheRepeatedHour", "20231029-015959-999_p.jsonl", "2023-10-28T23:59:59.999Z",
     "2023-10-28T23:59:59.999Z", 0},
    {"RepeatedHourFirstTime", "20231029-023000-000_p.jsonl", "2023-10-29T00:30:00.2Z", "2023-10-29T00:30:00Z", 0},
    {"RepeatedHourFirstTimeKnownByALaterWrite", "20231029-023000-000_p.jsonl", "2023-10-29T01:20:00Z",
     "2023-10-29T00:30:00Z", 0},
    {"RepeatedHourSecondTime", "20231029-023000-000_p.jsonl", "2023-10-29T01:30:00.2Z", "2023-10-29T01:30:00Z", 0},
    {"LocalNameJustAfterTheRepeatedHour", "20231029-030000-000_p.jsonl", "2023-10-29T02:00:00.2Z",
     "2023-10-29T02:00:00Z", 0},
    {"SkippedHourNoClockShowed", "20240331-023000-000_p.jsonl", "2024-03-31T01:30:00Z", "2024-03-31T01:30:00Z", 0},
    {"NameOfNeitherForm", "notes.jsonl", "2023-10-29T01:10:00Z", "2023-10-29T01:10:00Z", 0},
    {"ImpossibleDateInTheName", "20231399-250000-000_p.jsonl", "2023-10-29T01:10:00Z", "2023-10-29T01:10:00Z", 0},
};

} // namespace

TEST_P(JournalStartTest, NameTellsWhenItsRunStarted)
{
    ASSERT_TRUE(Paris().isValid());
    const StartRow& row = GetParam();
    const Journal::TStart start = Journal::StartOf(row.fileName, Utc(row.made), Paris());
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(start.Moment, Qt::UTC), QDateTime::fromMSecsSinceEpoch(Utc(row.start), Qt::UTC));
    EXPECT_EQ(start.Sequence, row.sequence);
}

INSTANTIATE_TEST_SUITE_P(Names, JournalStartTest, ::testing::ValuesIn(StartRows), RowName());

// Journals of both forms around the autumn's clock change, each named as the program of its
// time named it: listed, undone and pruned in the order their runs started, which their
// names' order is not (a local 02:10 of the second pass came after 02:30 of the first).
TEST_F(JournalFileTest, JournalsOfBothFormsAreOrderedAsTheirRunsStarted)
{
    ASSERT_TRUE(Paris().isValid());
    const QString folder = TempPath(QStringLiteral("journals"));
    const struct {
        const char* name;
        const char* made;  // the file's time, for the first form
    } runs[] = {
        // Newest first.
        {"20231029-020000-000Z-000_g", nullptr},
        {"20231029-011500-000Z-001_f", nullptr},
        {"20231029-011500-000Z-000_e", nullptr},
        {"20231029-021000-000_d", "2023-10-29T01:10:01Z"},
        {"20231029-004500-000Z-000_c", nullptr},
        {"20231029-023000-000_b", "2023-10-29T00:30:01Z"},
        {"20231029-014500-000_a", "2023-10-28T23:45:01Z"},
    };
    QStringList expected;
    for (const auto& run : runs) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(run.name) + QStringLiteral(".jsonl");
        WriteTestFile(path, R"({"journal":2,"project":"/p/x.mrn","action":"rename","started":"2023-10-29T02:30:00.000"})"
                            "\n");
        WriteTestFile(path.chopped(6) + QStringLiteral(".kept/1-a.jpg"), "original");
        if (run.made) {
            ASSERT_EQ(FileActions::SetModificationTime(path, Utc(run.made) / 1000, 0), QString());
        }
        expected << path;
    }
    Journal::MarkUndone(expected.first());

    EXPECT_EQ(Journal::List(folder, Paris()), expected);
    EXPECT_EQ(Journal::Last(folder, Paris()), expected.at(1)) << "the newest run not taken back";
    Journal::Prune(folder, 3, Paris());
    EXPECT_EQ(Journal::List(folder, Paris()), expected.mid(0, 3));
    EXPECT_TRUE(QFileInfo::exists(expected.at(2).chopped(6) + QStringLiteral(".kept")));
    EXPECT_FALSE(QFileInfo::exists(expected.at(3).chopped(6) + QStringLiteral(".kept")));
}

// The fingerprint sees a change in the first or the last 64 KiB, and a change of size.
TEST_F(JournalFileTest, FingerprintSeesChangesAtEitherEnd)
{
    // At 200 KiB the two 64 KiB ends do not meet; 72 KiB lie between them, so each end is tested
    // by itself.
    QByteArray bytes(200 * 1024, 'x');
    // A running pattern makes neighbouring bytes differ, so a block read from a slightly wrong
    // offset does not look the same as the right one.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const QString path = TempPath(QStringLiteral("photo.jpg"));
    WriteTestFile(path, bytes);
    const TFileFacts original = FileFacts::Read(path);
    ASSERT_TRUE(original.Exists);
    EXPECT_EQ(original.Size, bytes.size());
    // The outermost and innermost byte of each end: 0 and 65535 for the first block, 139264 and
    // 204799 for the last. A block one byte too short misses one of them.
    for (qsizetype at : {qsizetype(0), qsizetype(64 * 1024 - 1), bytes.size() - 64 * 1024, bytes.size() - 1}) {
        // Each round starts again from the untouched bytes, so a single byte differs and the size
        // stays the same.
        QByteArray changed = bytes;
        changed[at] = char(changed[at] + 1);
        WriteTestFile(path, changed);
        EXPECT_FALSE(FileFacts::Read(path).Matches(original)) << "byte " << at;
    }
    WriteTestFile(path, bytes + "y");
    EXPECT_FALSE(FileFacts::Read(path).Matches(original));
    WriteTestFile(path, bytes);
    // Writing the same bytes again must restore the match, so a fingerprint made from the content
    // cannot depend on when the file was written.
    EXPECT_TRUE(FileFacts::Read(path).Matches(original));
}

namespace {

// An old photo: written long ago, as a card's photos are when they are renamed.
const qint64 OldTime = 1088683200;

// One thing that may happen to a file after it was journaled. The change is a plain function
// pointer, so the lambdas below capture nothing and get the path as their argument.
struct IdentityChangeRow {
    std::string name;
    void (*change)(const QString& path);
    bool stillMatches;
};

class FingerprintByIdentityTest : public TempDirTest, public ::testing::WithParamInterface<IdentityChangeRow> {};

// Each failing row leaves less to tell the files apart by: seven bytes instead of six, then six
// bytes with a new time, then a file whose size and time are both equal.
const IdentityChangeRow IdentityChangeRows[] = {
    {"Untouched", [](const QString&) {}, true},
    {"RenamedAwayAndBack",
     [](const QString& path) {
         // A rename keeps inode, size and modification time. Going there and back also restores
         // the path, where the test looks again.
         ASSERT_EQ(FileActions::RenameInto(path, path + QStringLiteral(".x"), false), QString());
         ASSERT_EQ(FileActions::RenameInto(path + QStringLiteral(".x"), path, false), QString());
     },
     true},
    {"Appended", [](const QString& path) { WriteTestFile(path, "ABCDEFG"); }, false},
    {"RewrittenWithTheSameSize", [](const QString& path) { WriteTestFile(path, "abcdef"); }, false},
    {"ReplacedWithTheSameSizeAndTime",
     [](const QString& path) {
         // The other file is made while the first still exists, so the two cannot share an inode.
         // With the same six bytes and the same time to the nanosecond, the inode is all that
         // differs.
         const QString other = path + QStringLiteral(".new");
         WriteTestFile(other, "ABCDEF");
         ASSERT_EQ(FileActions::SetModificationTime(other, OldTime, 123), QString());
         ASSERT_EQ(FileActions::RenameInto(other, path, true), QString());
     },
     false},
};

} // namespace

// Known by its inode, size and time, a file is the same after renames and not after any write
// or replacement, even by a file of the same bytes and time.
TEST_P(FingerprintByIdentityTest, SeesWritesAndReplacements)
{
    const QString path = TempPath(QStringLiteral("photo.jpg"));
    WriteTestFile(path, "ABCDEF");
    ASSERT_EQ(FileActions::SetModificationTime(path, OldTime, 123), QString());
    // Taken before the change, without a hash, so the comparison below has to rest on the file's
    // identity even though Read is used for the second look.
    const TFileFacts journaled = FileFacts::Stat(path);
    ASSERT_TRUE(journaled.Exists);
    GetParam().change(path);
    EXPECT_EQ(FileFacts::Read(path).Matches(journaled), GetParam().stillMatches);
}

INSTANTIATE_TEST_SUITE_P(Changes, FingerprintByIdentityTest, ::testing::ValuesIn(IdentityChangeRows), RowName());

// A journal of the first version, which hashed every file, written as that version wrote it:
// what the run left is taken back, what changed since is left alone.
TEST_F(JournalFileTest, FirstVersionJournalIsStillTakenBack)
{
    const QString a = TempPath(QStringLiteral("photos/a.jpg")), b = TempPath(QStringLiteral("photos/b.jpg"));
    const QString c = TempPath(QStringLiteral("photos/c.jpg")), d = TempPath(QStringLiteral("photos/d.jpg"));
    WriteTestFile(a, "AAAA");
    WriteTestFile(c, "CCCC");
    QByteArray text = R"({"journal":1,"project":"/p/Vacances.mrn","action":"rename","started":"2026-12-01T10:00:00.000"})"
                      "\n";
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{c, d}}) {
        // The facts are read under the old name, before the rename further down, and have to hold
        // for the file under its new name.
        const TFileFacts f = FileFacts::Read(from);
        // The paths are filled in together by one call, so a percent sign in one cannot be taken
        // for a later place. The nanoseconds are padded to nine digits: 7 becomes .000000007, not
        // .7.
        text += QStringLiteral(R"({"op":"rename","source":"%1","target":"%2","size":%3,"mtime":"%4.%5","hash":"%6"})")
                    .arg(from, to)
                    .arg(f.Size)
                    .arg(f.MTimeSec)
                    .arg(f.MTimeNsec, 9, 10, QLatin1Char('0'))
                    .arg(f.Hash, 0, 16)
                    .toUtf8() +
                '\n';
        ASSERT_EQ(FileActions::RenameInto(from, to, false), QString());
    }
    const QString path = TempPath(QStringLiteral("journals/20261201-100000-000_Vacances.jsonl"));
    WriteTestFile(path, text);
    // Four bytes again, so the size gives nothing away and the changed last letter has to be
    // noticed by other means.
    WriteTestFile(d, "CCCX");

    TJournal journal;
    ASSERT_TRUE(Journal::Read(path, journal, nullptr));
    ASSERT_EQ(journal.Entries.size(), 2u);
    const TUndoReport report = UndoJournal(journal, false);

    // The untouched file is back under its first name with its content, while the edited one stays
    // where it is and keeps the edit.
    EXPECT_EQ(ReadTestFile(a), "AAAA");
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(ReadTestFile(d), "CCCX");
    ASSERT_EQ(report.Count(true), 1);
    // The search does not assume in which order the steps were undone.
    const auto skipped = std::find_if(report.Steps.begin(), report.Steps.end(), [](const TUndoStep& s) { return s.LeftAlone(); });
    EXPECT_EQ(skipped->Outcome, TUndoOutcome::Changed);
    EXPECT_EQ(skipped->From, d);
}

// The temporary files a journal names are removed only once its run is gone without ending:
// never while the run still writes its journal (it holds it locked), never after it ended.
TEST_F(JournalFileTest, OnlyAKilledRunsTemporaryFilesAreRemoved)
{
    const QString folder = TempPath(QStringLiteral("journals")), killed = TempPath(QStringLiteral("killed"));
    const QString temporary = TempPath(QStringLiteral("out/.mbt-0123abcd.jpg"));
    WriteTestFile(temporary, "half a photo");
    TJournalWriter writer(folder, {QStringLiteral("/p/x.mrn"), QStringLiteral("copy")});
    writer.SetRoots({TempPath(QStringLiteral("in"))}, {TempPath(QStringLiteral("out"))});
    int line = 0;
    ASSERT_EQ(writer.Record({TJournalOp::Copy, TempPath(QStringLiteral("in/a.jpg")), TempPath(QStringLiteral("out/a.jpg")),
                             {.Exists = true, .Size = 1, .Hash = 4, .Hashed = true}, {}, {}}, &line),
              QString());
    TJournalEntry named;
    named.Op = TJournalOp::Temporary;
    named.For = line;
    named.Target = temporary;
    ASSERT_EQ(writer.Record(named), QString());

    EXPECT_TRUE(Journal::RemoveLeftovers(folder).isEmpty()) << "the run is still under way";
    EXPECT_TRUE(QFileInfo::exists(temporary));

    // The same journal as a killed run leaves it: not ended, held by no one.
    QDir().mkpath(killed);
    ASSERT_TRUE(QFile::copy(writer.Path(), killed + QLatin1Char('/') + QFileInfo(writer.Path()).fileName()));
    EXPECT_EQ(Journal::RemoveLeftovers(killed), QStringList{temporary});
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

// A run's manifest is journaled so that undo removes it: the line must name a manifest of a
// target folder, or undo would remove whatever file it names.
TEST_F(JournalFileTest, AManifestLineNamesAManifestOfATargetFolderOnly)
{
    const QString targets = TempPath(QStringLiteral("out")), sources = TempPath(QStringLiteral("card"));
    const QString manifest = targets + QStringLiteral("/.marrowbytools-manifest-20261231-101500.xxh128");
    const struct {
        const char* name;
        QString path;
        std::optional<TLineFault> fault;
    } rows[] = {
        {"a manifest of the target", manifest, std::nullopt},
        {"a manifest of a level below", targets + QStringLiteral("/2024/.marrowbytools-manifest-20261231-101500-2.xxh128"),
         std::nullopt},
        {"a manifest outside the roots", TempPath(QStringLiteral("elsewhere/.marrowbytools-manifest-20261231-101500.xxh128")),
         TLineFault::Outside},
        {"a photo of the card", sources + QStringLiteral("/IMG_0001.JPG"), TLineFault::Unplaced},
        {"a photo of the target", targets + QStringLiteral("/IMG_0001.JPG"), TLineFault::Unplaced},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = TempPath(QStringLiteral("journals-%1").arg(&row - rows));
        QString path;
        {
            TJournalWriter writer(folder, {QStringLiteral("p.mrn"), QStringLiteral("copy")});
            writer.SetRoots({sources}, {targets});
            TJournalEntry entry;
            entry.Op = TJournalOp::Manifest;
            entry.Target = row.path;
            ASSERT_EQ(writer.Record(entry), QString());
            path = writer.Path();
        }
        TJournal journal;
        ASSERT_TRUE(Journal::Read(path, journal, nullptr));
        const std::vector<TJournalFault> faults = Journal::Check(journal);
        if (!row.fault) {
            EXPECT_TRUE(faults.empty());
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults.front().Fault, *row.fault);
    }
    // Undo removes the manifest the line names, when it is there.
    WriteTestFile(manifest, "0123456789abcdef0123456789abcdef  a.jpg\n");
    TJournal journal;
    ASSERT_TRUE(Journal::Read(Journal::Last(TempPath(QStringLiteral("journals-0"))), journal, nullptr));
    const TUndoReport report = UndoJournal(journal, false);
    ASSERT_EQ(report.Steps.size(), 1u);
    EXPECT_EQ(report.Steps.front().Action, TUndoAction::RemoveManifest);
    EXPECT_FALSE(QFile::exists(manifest));
}
