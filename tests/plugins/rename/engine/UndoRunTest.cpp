// Runs taken back from their journal: copies removed and nothing else, files changed since
// the run left alone however they were journaled, moves to another file system, turned photos
// and replaced files given back with their times.
#include "tests/plugins/rename/engine/RenameRunSupport.h"

#include "platform/files/FileActions.h"
#include "platform/journal/Undo.h"

#include <QDateTime>
#include <QFile>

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
    TUndoReport Undo()
    {
        TJournal journal;
        const QString last = Journal::Last(journals);
        EXPECT_TRUE(Journal::Read(last, journal, nullptr)) << "no journal";
        TUndoReport report = UndoJournal(journal, false);
        // A run's own journal is trusted whole.
        for (const TJournalFault& fault : report.Refused)
            ADD_FAILURE() << "line " << fault.Line << " refused (" << int(fault.Fault) << ") " << fault.Path.toStdString();
        Journal::MarkUndone(last);
        return report;
    }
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

// A turned photo's original bytes and time come back from the copy the journal kept, whether
// it was turned in place or turned while moved.
TEST_F(UndoRunTest, TurnedPhotoComesBackFromTheKeptOriginal)
{
    copyCallback = [](const QString& source, const QString& dest, int) {
        QByteArray bytes = ReadTestFile(source);
        std::reverse(bytes.begin(), bytes.end());
        WriteTestFile(dest, bytes);
        return true;
    };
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
