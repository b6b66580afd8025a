// Runs taken back from their journal: copies removed and nothing else, files changed since
// the run left alone, turned photos and replaced files given back with their times.
#include "tests/plugins/rename/engine/RenameRunSupport.h"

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
        plugin->SetJournalFolder(journals);
        AddMask(QStringLiteral("New"), QStringLiteral("\"n_\"+F"));
        AddMask(QStringLiteral("Same"), QStringLiteral("F"));
    }
    TUndoReport Undo()
    {
        TJournal journal;
        const QString last = Journal::Last(journals);
        EXPECT_TRUE(Journal::Read(last, journal, nullptr)) << "no journal";
        TUndoReport report = UndoJournal(journal, false);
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

TEST_F(UndoRunTest, FileChangedSinceTheRunIsLeftAloneAndReported)
{
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    Choose(QStringLiteral("rename"), QStringLiteral("stop"), {});
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""), {Photo(a), Photo(b)})));
    WriteTestFile(Src + QStringLiteral("/n_b.jpg"), "edited");

    const TUndoReport report = Undo();

    const QMap<QString, QByteArray> expected{{QStringLiteral("src/a.jpg"), "A"}, {QStringLiteral("src/n_b.jpg"), "edited"}};
    EXPECT_EQ(Without(Files(), QStringLiteral("dst")), expected);
    ASSERT_EQ(report.Count(true), 1);
    const auto skipped = std::find_if(report.Steps.begin(), report.Steps.end(), [](const TUndoStep& s) { return s.LeftAlone(); });
    EXPECT_EQ(skipped->Outcome, TUndoOutcome::Changed);
    EXPECT_EQ(skipped->From, Src + QStringLiteral("/n_b.jpg"));
}

// A turned photo's original bytes and time come back from the copy the journal kept, whether
// it was turned in place or turned while moved.
TEST_F(UndoRunTest, TurnedPhotoComesBackFromTheKeptOriginal)
{
    plugin->SetCopyCallback([](const QString& source, const QString& dest, int) {
        QByteArray bytes = ReadTestFile(source);
        std::reverse(bytes.begin(), bytes.end());
        WriteTestFile(dest, bytes);
        return true;
    });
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
