// What goes wrong on real disks: each is reported as a failure, nothing is lost, and the
// items handed back follow the files that did move.
#include "tests/plugins/rename/engine/RenameRunSupport.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

// Keys are paths relative to the test's folder, such as "dst/.mbt-1", so the slash in the pattern
// ties the match to the start of a file name. A file lying directly in the test's folder has no
// slash in its key and is not matched.
bool HasTemporaryFile(const QMap<QString, QByteArray>& files)
{
    for (auto it = files.keyBegin(); it != files.keyEnd(); ++it)
        if (it->contains(QLatin1String("/.mbt-")))
            return true;
    return false;
}

class RunFaultsTest : public RenameRunFixture {
protected:
    // The host's copy routine, asked first for every photo with a rotation: a place to act
    // in the middle of a run. It writes nothing.
    void OnCopyCallback(std::function<void(int call)> act)
    {
        copyCallback = [act, calls = 0](const QString&, const QString&, int) mutable {
            act(++calls);
            return false;
        };
    }
    std::vector<TItem> Photos(const QStringList& paths)
    {
        std::vector<TItem> items;
        for (const QString& path : paths)
            items.push_back(Photo(path, QStringLiteral("Rotate=\"1\"")));
        return items;
    }
};

} // namespace

TEST_F(RunFaultsTest, ReadOnlyTargetFolder)
{
    QDir().mkpath(Dst);
    TScratchMount readOnly(Dst, QStringLiteral("size=256k,ro"));
    if (!readOnly.Mounted()) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "no read-only mount here, and permissions do not stop root";
        QFile::setPermissions(Dst, QFile::ReadOwner | QFile::ExeOwner);
    }
    for (const char* action : {"copy", "move"}) {
        output.Clear();
        const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
        const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
        Choose(QString::fromLatin1(action), QStringLiteral("stop"), Dst + QStringLiteral("/sub"));
        EXPECT_FALSE(Run(ProjectXml({}, {Photo(a), Photo(b)}))) << action;
        EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"src/a.jpg", "A"}, {"src/b.jpg", "B"}})) << action;
        EXPECT_EQ(Lines(2).size(), 1) << action;
        EXPECT_EQ(output.Boxes.size(), 1) << action;
        EXPECT_TRUE(Lines(0).isEmpty()) << "no success reported: " << Lines(0).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(generatedItems.isEmpty()) << action << ": nothing done, nothing for the project to follow";
    }
    QFile::setPermissions(Dst, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(RunFaultsTest, SourceDeletedDuringTheRun)
{
    for (const char* action : {"copy", "move"}) {
        QDir(Dst).removeRecursively();
        output.Clear();
        const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
        const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
        OnCopyCallback([&](int call) {
            if (call == 1)
                QFile::remove(b);
        });
        Choose(QString::fromLatin1(action), QStringLiteral("stop"), Dst);
        EXPECT_FALSE(Run(ProjectXml({}, Photos({a, b})))) << action;
        const bool copy = QLatin1String(action) == QLatin1String("copy");
        QMap<QString, QByteArray> expected{{"dst/a.jpg", "A"}};
        if (copy)
            expected.insert(QStringLiteral("src/a.jpg"), "A");
        EXPECT_EQ(Files(), expected) << action;
        EXPECT_EQ(Lines(2), QStringList({QStringLiteral("Le fichier %1 origine n'existe pas").arg(b)})) << action;
        EXPECT_EQ(GeneratedPhotos(), QStringList({Dst + QStringLiteral("/a.jpg"), b})) << action;
        QDir(Src).removeRecursively();
        QDir().mkpath(Src);
    }
}

// A target on a small file system that fills up: the run stops at the photo that does not
// fit, under every policy, before writing any of it; it stays where it is, whole, and no
// partial file is left behind under any name. Moving there crosses file systems, so this is
// also the copy-check-delete move.
TEST_F(RunFaultsTest, TargetFileSystemFillsUp)
{
    QDir().mkpath(Dst);
    TScratchMount small(Dst, QStringLiteral("size=256k"));
    if (!small.Mounted())
        GTEST_SKIP() << "mounting a small file system is refused here";
    const QByteArray A(100 * 1024, 'a'), B(100 * 1024, 'b'), C(100 * 1024, 'c');
    const struct {
        const char* action;
        const char* policy;
        bool finishes;
    } rows[] = {{"copy", "stop", false}, {"move", "stop", false}, {"move", "ignore", false}};
    for (const auto& row : rows) {
        QDir(Src).removeRecursively();
        for (const QString& name : QDir(Dst).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(Dst + QLatin1Char('/') + name);
        output.Clear();
        const QString a = MakePhoto(QStringLiteral("a.jpg"), A);
        const QString b = MakePhoto(QStringLiteral("b.jpg"), B);
        const QString c = MakePhoto(QStringLiteral("c.jpg"), C);
        Choose(QString::fromLatin1(row.action), QString::fromLatin1(row.policy), Dst);
        EXPECT_EQ(Run(ProjectXml({}, {Photo(a), Photo(b), Photo(c)})), row.finishes) << row.action << row.policy;
        const bool copy = QLatin1String(row.action) == QLatin1String("copy");
        QMap<QString, QByteArray> expected{{"dst/a.jpg", A}, {"dst/b.jpg", B}, {"src/c.jpg", C}};
        if (copy) {
            expected.insert(QStringLiteral("src/a.jpg"), A);
            expected.insert(QStringLiteral("src/b.jpg"), B);
        }
        const QMap<QString, QByteArray> files = Files();
        EXPECT_FALSE(HasTemporaryFile(files)) << row.action << row.policy;
        EXPECT_EQ(files.keys(), expected.keys()) << row.action << row.policy;
        EXPECT_TRUE(files == expected) << "every photo whole";
        ASSERT_EQ(Lines(2).size(), 1) << row.action << row.policy;
        EXPECT_TRUE(Lines(2).first().contains(c)) << Lines(2).first().toStdString();
        EXPECT_EQ(output.Boxes.size(), row.finishes ? 0 : 1);
        EXPECT_EQ(GeneratedPhotos(), QStringList({Dst + QStringLiteral("/a.jpg"), Dst + QStringLiteral("/b.jpg"), c}));
    }
}

TEST_F(RunFaultsTest, CancelInTheMiddle)
{
    QStringList photos;
    for (int i = 1; i <= 4; ++i)
        photos << MakePhoto(QStringLiteral("p%1.jpg").arg(i), QByteArray::number(i));
    OnCopyCallback([this](int call) {
        if (call == 2)
            control.Cancel = true;
    });
    Choose(QStringLiteral("move"), QStringLiteral("stop"), Dst);
    EXPECT_FALSE(Run(ProjectXml({}, Photos(photos))));
    EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"dst/p1.jpg", "1"}, {"dst/p2.jpg", "2"}, {"src/p3.jpg", "3"}, {"src/p4.jpg", "4"}}));
    EXPECT_EQ(GeneratedPhotos(),
              QStringList({Dst + QStringLiteral("/p1.jpg"), Dst + QStringLiteral("/p2.jpg"), photos[2], photos[3]}));
}

// A rename whose new name is already taken never replaces that file, whatever happened
// between the check and the rename. It was the run's only file: the run ends on an error.
TEST_F(RunFaultsTest, RenameNeverOverwritesWithoutReplace)
{
    AddMask(QStringLiteral("Fixed"), QStringLiteral("\"taken\""));
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    OnCopyCallback([this](int) { WriteTestFile(Src + QStringLiteral("/taken.jpg"), "LATE"); });
    Choose(QStringLiteral("rename"), QStringLiteral("ignore"), Dst);
    EXPECT_FALSE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Fixed\""), Photos({a}))));
    EXPECT_FALSE(runError.isEmpty());
    EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"src/a.jpg", "A"}, {"src/taken.jpg", "LATE"}}));
    EXPECT_EQ(Lines(2).size(), 1);
    EXPECT_TRUE(generatedItems.isEmpty());
}

// A journals' folder that is read-only or full: the run stops before it touches a photo, its
// message names the journal (not the folder the photos were going to), and no empty journal
// is left behind.
TEST_F(RunFaultsTest, JournalFolderReadOnlyOrFull)
{
    for (const char* options : {"size=256k,ro", "size=64k"}) {
        SCOPED_TRACE(options);
        QDir().mkpath(journalFolder);
        TScratchMount journals(journalFolder, QLatin1String(options));
        if (!journals.Mounted())
            GTEST_SKIP() << "no scratch mount here";
        QFile filler(journalFolder + QStringLiteral("/filler"));
        if (filler.open(QIODevice::WriteOnly)) {
            while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
            }
            filler.close();
        }
        output.Clear();
        const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
        Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst + QStringLiteral("/out"));
        EXPECT_FALSE(Run(ProjectXml({}, {Photo(a)})));
        EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"src/a.jpg", "A"}}));
        ASSERT_EQ(Lines(2).size(), 1);
        EXPECT_TRUE(Lines(2)[0].contains(journalFolder)) << Lines(2)[0].toStdString();
        EXPECT_FALSE(Lines(2)[0].contains(Dst)) << Lines(2)[0].toStdString();
        EXPECT_TRUE(QDir(journalFolder).entryList({QStringLiteral("*.jsonl")}, QDir::Files).isEmpty());
    }
}
