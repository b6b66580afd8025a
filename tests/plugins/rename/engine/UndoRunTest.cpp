// Runs taken back from their journal: copies removed and nothing else, files changed since
// the run left alone however they were journaled, moves to another file system, turned photos
// and replaced files given back with their times.
#include "tests/plugins/rename/engine/RenameRunSupport.h"

#include "platform/files/FileActions.h"
#include "platform/journal/Undo.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <unistd.h>

namespace {

class UndoRunTest : public RenameRunFixture {
protected:
    QString journals;

    void SetUp() override
    {
        RenameRunFixture::SetUp();
        journals = tempDir.filePath(QStringLiteral("data/journals"));
        journalFolder = journals;
        AddMask(QStringLiteral("New"), QStringLiteral("\"n_\"+F"));
        AddMask(QStringLiteral("Same"), QStringLiteral("F"));
    }
    TUndoReport Undo() { return UndoLastRun(); }
    // A photo with a modification time of its own, so that a time set back is seen.
    QString OldPhoto(const QString& relative, const QByteArray& bytes)
    {
        const QString path = MakePhoto(relative, bytes);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2004, 7, 1), QTime(12, 0, 0, 123)), QFileDevice::FileModificationTime);
        return path;
    }
};

// The host's turned copy as the tests see it: the bytes reversed.
bool ReversingTurn(const QString& source, const QString& dest, int)
{
    QByteArray bytes = ReadTestFile(source);
    std::reverse(bytes.begin(), bytes.end());
    WriteTestFile(dest, bytes);
    return true;
}

QMap<QString, QByteArray> Without(QMap<QString, QByteArray> files, const QString& prefix)
{
    for (auto it = files.begin(); it != files.end();)
        it = it.key().startsWith(prefix) ? files.erase(it) : std::next(it);
    return files;
}

} // namespace

TEST_F(UndoRunTest, CopyUndoneRemovesOnlyTheCopies)
{
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("f/b.jpg"), "B");
    MakePhoto(QStringLiteral("f/b.xmp"), "BX");
    WriteTestFile(Dst + QStringLiteral("/mine.txt"), "not the run's");
    const QMap<QString, QByteArray> before = Files();
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""),
                               {Photo(a), Folder(Src + QStringLiteral("/f"), {}, {Photo(b)})})));
    ASSERT_TRUE(Files().contains(QStringLiteral("dst/f/n_b.xmp")));

    const TUndoReport report = Undo();

    EXPECT_EQ(report.Count(true), 0);
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(QFileInfo::exists(Dst + QStringLiteral("/f"))) << "the folder the run made is gone";
    EXPECT_TRUE(Journal::Last(journals).isEmpty()) << "a run taken back is not offered again";
}

namespace {

// A change made to a renamed photo after the run. A photo written long before the run (as a
// card's are) is journaled by its identity; one written just before, by its content, since its
// time cannot yet tell a later write from it.
struct ChangeRow {
    std::string name;
    bool old;  // the photo was written long before the run
    void (*change)(const QString& path);
    QByteArray after;  // the bytes the change leaves
};

// Write, then the file's time put back to the nanosecond.
void KeepTime(const QString& path, const std::function<void()>& write)
{
    const TFileFacts was = FileFacts::Stat(path);
    write();
    ASSERT_EQ(FileActions::SetModificationTime(path, was.MTimeSec, was.MTimeNsec), QString());
}

const ChangeRow ChangeRows[] = {
    {"Edited", false, [](const QString& path) { WriteTestFile(path, "edited"); }, "edited"},
    {"EditedWithTheSameSizeAndTime", false, [](const QString& path) { KeepTime(path, [&] { WriteTestFile(path, "X"); }); }, "X"},
    {"OldEditedWithTheSameSize", true, [](const QString& path) { WriteTestFile(path, "X"); }, "X"},
    {"OldReplacedByTheSameBytesAndTime", true,
     [](const QString& path) {
         KeepTime(path, [&] {
             WriteTestFile(path + QStringLiteral(".new"), "B");
             QFile::remove(path);
             QFile::rename(path + QStringLiteral(".new"), path);
         });
     },
     "B"},
};

class UndoChangedFileTest : public UndoRunTest, public ::testing::WithParamInterface<ChangeRow> {};

} // namespace

TEST_P(UndoChangedFileTest, FileChangedSinceTheRunIsLeftAloneAndReported)
{
    const QString a = OldPhoto(QStringLiteral("a.jpg"), "A");
    const QString b = GetParam().old ? OldPhoto(QStringLiteral("b.jpg"), "B") : MakePhoto(QStringLiteral("b.jpg"), "B");
    Choose(QStringLiteral("rename"), QStringLiteral("stop"), {});
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""), {Photo(a), Photo(b)})));
    GetParam().change(Src + QStringLiteral("/n_b.jpg"));

    const TUndoReport report = Undo();

    const QMap<QString, QByteArray> expected{{QStringLiteral("src/a.jpg"), "A"}, {QStringLiteral("src/n_b.jpg"), GetParam().after}};
    EXPECT_EQ(Without(Files(), QStringLiteral("dst")), expected);
    ASSERT_EQ(report.Count(true), 1);
    const auto skipped = std::find_if(report.Steps.begin(), report.Steps.end(), [](const TUndoStep& s) { return s.LeftAlone(); });
    EXPECT_EQ(skipped->Outcome, TUndoOutcome::Changed);
    EXPECT_EQ(skipped->From, Src + QStringLiteral("/n_b.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Changes, UndoChangedFileTest, ::testing::ValuesIn(ChangeRows), RowName());

// Photos moved to another file system become new files there: they are still known, and
// taken back, whether written long ago or just before the run.
TEST_F(UndoRunTest, MoveToAnotherFileSystemIsTakenBack)
{
    QDir().mkpath(Dst);
    TScratchMount other(Dst, QStringLiteral("size=1m"));
    if (!other.Mounted())
        GTEST_SKIP() << "no second file system here";
    const QString a = OldPhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    const QStringList listing = Listing(Src);
    Choose(QStringLiteral("move"), QStringLiteral("stop"), Dst);
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""), {Photo(a), Photo(b)})));
    ASSERT_EQ(ReadTestFile(Dst + QStringLiteral("/n_a.jpg")), "A");

    EXPECT_EQ(Undo().Count(true), 0);

    EXPECT_EQ(Listing(Src), listing) << "names, sizes and times as before";
    EXPECT_EQ(ReadTestFile(a), "A");
    EXPECT_TRUE(QDir(Dst).isEmpty());
}

// A symbolic link moved to another file system stays a link there, leading where it led, and
// comes back from undo as that link: never a second copy of the photo.
TEST_F(UndoRunTest, SymbolicLinkMovedToAnotherFileSystemStaysALink)
{
    QDir().mkpath(Dst);
    TScratchMount other(Dst, QStringLiteral("size=1m"));
    if (!other.Mounted())
        GTEST_SKIP() << "no second file system here";
    const QString photo = tempDir.filePath(QStringLiteral("library/p.jpg"));
    WriteTestFile(photo, "P");
    const QString link = Src + QStringLiteral("/l.jpg");
    ASSERT_TRUE(QFile::link(photo, link));
    Choose(QStringLiteral("move"), QStringLiteral("stop"), Dst);
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""), {Photo(link)})));
    const QFileInfo moved(Dst + QStringLiteral("/n_l.jpg"));
    EXPECT_TRUE(moved.isSymLink());
    EXPECT_EQ(moved.symLinkTarget(), photo);
    EXPECT_FALSE(QFileInfo(link).isSymLink() || QFileInfo::exists(link));

    EXPECT_EQ(Undo().Count(true), 0);

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), photo);
    EXPECT_TRUE(QDir(Dst).isEmpty());
    EXPECT_EQ(ReadTestFile(photo), "P");
}

// Two hard links of one photo given one name: the second finds the name taken by its own file,
// as a rename onto it would do nothing yet succeed. Under every policy both names stay, and
// undo gives back both.
TEST_F(UndoRunTest, HardLinksOfOnePhotoGivenOneNameKeepBothNames)
{
    AddMask(QStringLiteral("Fixed"), QStringLiteral("\"same\""));
    const struct {
        const char* policy;
        bool finishes;
        const char* second;  // the second link's name after the run
    } rows[] = {{"stop", false, "b.jpg"}, {"ignore", true, "b.jpg"}, {"replace", true, "b.jpg"}, {"new-mask", true, "n_b.jpg"}};
    for (const auto& row : rows) {
        QDir(Src).removeRecursively();
        const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
        const QString b = Src + QStringLiteral("/b.jpg");
        ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
        Choose(QStringLiteral("rename"), QString::fromLatin1(row.policy), {}, QStringLiteral("New"));
        output.Clear();
        EXPECT_EQ(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Fixed\""), {Photo(a), Photo(b)})), row.finishes)
            << row.policy;
        EXPECT_EQ(Lines(0).size(), QLatin1String(row.second) == QLatin1String("b.jpg") ? 1 : 2)
            << row.policy << ": only what was done is reported done: " << Lines(0).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QDir(Src).entryList(QDir::Files), QStringList({QLatin1String(row.second), QStringLiteral("same.jpg")}))
            << row.policy;

        EXPECT_EQ(Undo().Count(true), 0) << row.policy;
        EXPECT_EQ(QDir(Src).entryList(QDir::Files), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}))
            << row.policy << ": no name lost";
        EXPECT_TRUE(FileActions::SameFile(a, b)) << row.policy;
    }
}

// A turned photo's original bytes and time come back from the copy the journal kept, whether
// it was turned in place or turned while moved.
TEST_F(UndoRunTest, TurnedPhotoComesBackFromTheKeptOriginal)
{
    copyCallback = ReversingTurn;
    for (const char* action : {"rename", "move"}) {
        SCOPED_TRACE(action);
        const QString a = OldPhoto(QStringLiteral("a.jpg"), "ABC");
        const QStringList listing = Listing(Src);
        Choose(QLatin1String(action), QStringLiteral("stop"), Dst);
        ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Same\""), {Photo(a, QStringLiteral("Rotate=\"3\""))})));
        const QString turned = QLatin1String(action) == QLatin1String("move") ? Dst + QStringLiteral("/a.jpg") : a;
        ASSERT_EQ(ReadTestFile(turned), "CBA");

        EXPECT_EQ(Undo().Count(true), 0);

        EXPECT_EQ(ReadTestFile(a), "ABC");
        EXPECT_EQ(Listing(Src), listing) << "names, sizes and times as before";
        EXPECT_FALSE(QFileInfo::exists(Dst + QStringLiteral("/a.jpg")));
    }
}

TEST_F(UndoRunTest, ReplacedFileComesBack)
{
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    WriteTestFile(Dst + QStringLiteral("/n_a.jpg"), "OLD");
    Choose(QStringLiteral("move"), QStringLiteral("replace"), Dst);
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""), {Photo(a)})));
    ASSERT_EQ(ReadTestFile(Dst + QStringLiteral("/n_a.jpg")), "A");

    EXPECT_EQ(Undo().Count(true), 0);

    const QMap<QString, QByteArray> expected{{QStringLiteral("src/a.jpg"), "A"}, {QStringLiteral("dst/n_a.jpg"), "OLD"}};
    EXPECT_EQ(Files(), expected);
}

namespace {

// A journal changed after its run, as a disk fault, an editor or a sync tool would change it.
// Edits that keep a line's checksum right (Resealed) stand for a change the checksum cannot
// see: the paths and the disk must still stop the undo.
struct DamageRow {
    std::string name;
    void (*damage)(QList<QByteArray>& lines, const QByteArray& id, const QString& root);
    bool undone;  // the rest is taken back (a torn last line); else nothing at all is touched
};

// The index of the first line whose entry Pick accepts.
qsizetype Find(const QList<QByteArray>& lines, const std::function<bool(const TJournalEntry&)>& pick)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        TJournalEntry entry;
        if (Journal::ParseLine(lines[i], entry) && pick(entry))
            return i;
    }
    ADD_FAILURE() << "no such line";
    return 0;
}

void Reseal(QList<QByteArray>& lines, const QByteArray& id, const std::function<bool(const TJournalEntry&)>& pick,
            const std::function<void(TJournalEntry&)>& change)
{
    const qsizetype at = Find(lines, pick);
    TJournalEntry entry;
    ASSERT_TRUE(Journal::ParseLine(lines[at], entry));
    change(entry);
    lines[at] = Journal::Line(entry, id).chopped(1);
}

bool IsMove(const TJournalEntry& e) { return e.Op == TJournalOp::Move; }

const DamageRow DamageRows[] = {
    {"DuplicatedLine", [](QList<QByteArray>& lines, const QByteArray&, const QString&) {
         const qsizetype at = Find(lines, IsMove);
         lines.insert(at + 1, lines[at]);
     }, false},
    {"TargetEditedToItsSource", [](QList<QByteArray>& lines, const QByteArray& id, const QString&) {
         Reseal(lines, id, IsMove, [](TJournalEntry& e) { e.Target = e.Source; });
     }, false},
    {"TargetEditedToAnOutsideFile", [](QList<QByteArray>& lines, const QByteArray& id, const QString& root) {
         Reseal(lines, id, IsMove, [&root](TJournalEntry& e) { e.Target = root + QStringLiteral("/outside/a.jpg"); });
     }, false},
    {"KeptEditedToTheKeptOriginalOfAnotherPhoto", [](QList<QByteArray>& lines, const QByteArray& id, const QString&) {
         TJournalEntry first;
         ASSERT_TRUE(Journal::ParseLine(lines[Find(lines, IsMove)], first));
         Reseal(lines, id, [&first](const TJournalEntry& e) { return IsMove(e) && e.Source != first.Source; },
                [&first](TJournalEntry& e) { e.Kept = first.Kept; });
     }, false},
    {"FlippedBytes", [](QList<QByteArray>& lines, const QByteArray&, const QString&) {
         QByteArray& line = lines[Find(lines, IsMove)];
         const qsizetype at = line.indexOf("/src/") + 2;
         line[at] = char(line[at] ^ 0x04);
     }, false},
    {"RemovedFolderEditedToOneOutsideTheRun", [](QList<QByteArray>& lines, const QByteArray& id, const QString& root) {
         Reseal(lines, id, [](const TJournalEntry& e) { return e.Op == TJournalOp::RemoveFolder; },
                [&root](TJournalEntry& e) { e.Target = root + QStringLiteral("/outside/new/tree"); });
     }, false},
    {"FolderTimeEditedToAFolderOutsideTheRun", [](QList<QByteArray>& lines, const QByteArray& id, const QString& root) {
         Reseal(lines, id, [](const TJournalEntry& e) { return e.Op == TJournalOp::FolderTime; },
                [&root](TJournalEntry& e) {
                    e.Target = root + QStringLiteral("/outside");
                    e.Facts.Exists = false;
                    e.Facts.MTimeSec = 0;
                });
     }, false},
    {"TornLastLine", [](QList<QByteArray>& lines, const QByteArray&, const QString&) {
         lines.back() += "{\"n\":99,\"op\":\"move\",\"source\":\"/src/x";
     }, true},
};

class DamagedJournalTest : public UndoRunTest, public ::testing::WithParamInterface<DamageRow> {};

} // namespace

// Two photos turned while moved (each with its kept original) and one plain move, out of
// folders the run empties and removes; then the journal is damaged. Undo refuses it with
// nothing touched, naming the line, or, for a line a kill cut short, takes back the rest.
TEST_P(DamagedJournalTest, RefusesWithNothingTouchedOrUndoesTheRest)
{
    copyCallback = ReversingTurn;
    const QString outside = tempDir.filePath(QStringLiteral("outside"));
    WriteTestFile(outside + QStringLiteral("/a.jpg"), "AAA");
    ASSERT_EQ(FileActions::SetModificationTime(outside, 1088683200, 0), QString());
    const QString a = OldPhoto(QStringLiteral("a.jpg"), "AAA");
    const QString b = OldPhoto(QStringLiteral("f/b.jpg"), "BBB");
    const QString c = MakePhoto(QStringLiteral("f/c.jpg"), "CCC");
    const QMap<QString, QByteArray> before = Files();
    const QStringList outsideBefore = Listing(outside);
    Choose(QStringLiteral("move"), QStringLiteral("stop"), Dst);
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Same\""),
                               {Photo(a, QStringLiteral("Rotate=\"3\"")),
                                Folder(Src + QStringLiteral("/f"), {}, {Photo(b, QStringLiteral("Rotate=\"3\"")), Photo(c)})})));
    ASSERT_FALSE(QFileInfo::exists(Src + QStringLiteral("/f"))) << "the emptied folder was removed";
    const QMap<QString, QByteArray> after = Files();

    const QString path = Journal::Last(journals);
    TJournal sound;
    ASSERT_TRUE(Journal::Read(path, sound, nullptr));
    QList<QByteArray> lines = ReadTestFile(path).split('\n');
    lines.removeLast();  // after the last line break
    GetParam().damage(lines, sound.Id, tempDir.path());
    WriteTestFile(path, lines.join('\n') + (GetParam().undone ? "" : "\n"));

    TJournal journal;
    ASSERT_TRUE(Journal::Read(path, journal, nullptr));
    const TUndoReport dry = UndoJournal(journal, true);
    const TUndoReport report = UndoJournal(journal, false);

    EXPECT_EQ(Listing(outside), outsideBefore) << "nothing outside the run is touched";
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/new")));
    if (GetParam().undone) {
        EXPECT_TRUE(report.Refused.empty());
        EXPECT_EQ(Files(), before);
        return;
    }
    ASSERT_FALSE(report.Refused.empty());
    EXPECT_GT(report.Refused.front().Line, 1) << "the line at fault is named";
    EXPECT_TRUE(report.Steps.empty());
    EXPECT_EQ(dry.Refused.size(), report.Refused.size()) << "the dry run refuses the same lines";
    EXPECT_EQ(Files(), after) << "nothing is touched";
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedJournalTest, ::testing::ValuesIn(DamageRows), RowName());
