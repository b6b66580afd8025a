// The content hash and the manifests: the hash xxh128sum prints, manifests that xxh128sum
// checks, read back as outside input; and a copy whose read-back differs leaving nothing.
#include "platform/files/ContentHash.h"
#include "platform/files/FileActions.h"
#include "platform/files/Manifest.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <unistd.h>

namespace {

// What xxh128sum says, run in Folder on Arguments: its output, and its exit code in Code.
QString Sum(const QString& folder, const QStringList& arguments, int* code)
{
    QProcess sum;
    // Names stay relative to Folder, both a file named on the command line and the names a
    // manifest lists.
    sum.setWorkingDirectory(folder);
    sum.start(QStringLiteral("xxh128sum"), arguments);
    // EXPECT_TRUE, since ASSERT_TRUE returns without a value and does not compile in a function
    // returning QString. A program that cannot be started fails here too.
    EXPECT_TRUE(sum.waitForFinished(60000)) << "xxh128sum did not end";
    *code = sum.exitStatus() == QProcess::NormalExit ? sum.exitCode() : -1;
    // Standard output goes first, so a digest begins at the text's first character and a caller
    // can cut it off by length.
    return QString::fromUtf8(sum.readAllStandardOutput() + sum.readAllStandardError());
}

class ManifestTest : public TempDirTest {};

} // namespace

TEST_F(ManifestTest, TheHashIsXxh128sumsForAnySize)
{
    // Sizes around the copy's and the reader's 1 MiB pieces.
    for (const qint64 size : {qint64(0), qint64(1), qint64(1 << 20), qint64((3 << 20) + 7)}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, '\0');
        // Index 1 gives 7919 >> 3 = 989, stored as its low byte, 221. At 3 MiB the product is near
        // 24.9 billion, so the index has to be 64 bits wide.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 7919) >> 3);
        const QString path = TempPath(QStringLiteral("f%1.bin").arg(size));
        WriteTestFile(path, bytes);
        int code = 0;
        const QString said = Sum(tempDir.path(), {QFileInfo(path).fileName()}, &code);
        ASSERT_EQ(code, 0) << said.toStdString();
        const std::optional<TContentHash> hash = HashFile(path);
        ASSERT_TRUE(hash);
        // 128 bits print as 32 hex digits; the file name that follows them is cut off.
        EXPECT_EQ(hash->Hex(), said.left(32));
        EXPECT_EQ(TContentHash::FromHex(hash->Hex()), hash);
    }
    // No hash at all, unlike the empty file above, which has one.
    EXPECT_FALSE(HashFile(TempPath(QStringLiteral("missing"))));
    // The last three have the right length of 32, so only a check of each character refuses them;
    // a sign or a leading blank is what a lenient number parser would let through.
    for (const char* bad : {"", "0123", "0123456789abcdef0123456789abcdeg", "+123456789abcdef0123456789abcdef",
                            " 123456789abcdef0123456789abcdef"})
        EXPECT_FALSE(TContentHash::FromHex(QString::fromLatin1(bad))) << bad;
}

TEST_F(ManifestTest, AManifestChecksWithXxh128sumWhateverTheNames)
{
    const QString root = TempPath(QStringLiteral("out"));
    const QDateTime started(QDate(2026, 12, 31), QTime(10, 15, 0));
    TManifestWriter writer(root, started);
    // Stands in for the caller's own record of files made. The empty string it returns lets Add go
    // on, just as an empty string from Add means success.
    QStringList named;
    const auto note = [&named](const QString& path) {
        named << path;
        return QString();
    };
    // Names as they are: xxh128sum reads a backslash, blanks and accents back as written.
    for (const char* name : {"IMG_0001.JPG", "2024/back\\slash.jpg", "2024/two  blanks .jpg", "été/日本.jpg", "*star.jpg"}) {
        const QString file = root + QLatin1Char('/') + QString::fromUtf8(name);
        WriteTestFile(file, QByteArray(name));
        // Starts at the opposite of the expected answer, so Add has to write it; the line-break
        // case below starts from false for the same reason.
        bool unlisted = true;
        ASSERT_EQ(writer.Add(file, *HashFile(file), note, &unlisted), QString());
        EXPECT_FALSE(unlisted) << name;
    }
    // A line break has no line xxh128sum would read back: left out, and said so.
    const QString broken = root + QStringLiteral("/a\nb.jpg");
    WriteTestFile(broken, "n");
    bool unlisted = false;
    EXPECT_EQ(writer.Add(broken, *HashFile(broken), note, &unlisted), QString());
    EXPECT_TRUE(unlisted);
    EXPECT_EQ(named, QStringList{writer.Path()}) << "the manifest is named once, before it is made";
    // The stamp is the start time handed to the writer, 2026-12-31 10:15:00, not the clock's,
    // which keeps the name predictable.
    EXPECT_EQ(QFileInfo(writer.Path()).fileName(), QStringLiteral(".marrowbytools-manifest-20261231-101500.xxh128"));
    int code = 0;
    // Run from root because the manifest's lines are relative to the folder it lies in.
    const QString said = Sum(root, {QStringLiteral("-c"), QFileInfo(writer.Path()).fileName()}, &code);
    EXPECT_EQ(code, 0) << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral(": OK")), 5) << said.toStdString();

    // Another run of the same second gets a name of its own, ordered after the first.
    TManifestWriter second(root, started);
    // The first manifest already holds the plain name, so this writer moves on to "-2". It also
    // shows that Add works without a callback.
    ASSERT_EQ(second.Add(root + QStringLiteral("/IMG_0001.JPG"), *HashFile(root + QStringLiteral("/IMG_0001.JPG")), {}), QString());
    EXPECT_EQ(QFileInfo(second.Path()).fileName(), QStringLiteral(".marrowbytools-manifest-20261231-101500-2.xxh128"));
    // Plain text order would get this wrong: after the shared stamp, "-2" meets ".xxh128", and '-'
    // sorts before '.'. Asking both ways round also rules out an Older that says yes to
    // everything.
    EXPECT_TRUE(Manifest::Older(writer.Path(), second.Path()));
    EXPECT_FALSE(Manifest::Older(second.Path(), writer.Path()));
}

TEST_F(ManifestTest, ReadingTakesWellFormedLinesOnlyAndSaysWhichItSkipped)
{
    const QString root = TempPath(QStringLiteral("out"));
    // Upper and lower case digits are mixed on purpose: both are accepted, and Hex gives them back
    // in lower case.
    const QString hash = QStringLiteral("0123456789abcdef0123456789ABCDEF");
    const QString top = root + QStringLiteral("/.marrowbytools-manifest-20260101-000000.xxh128");
    const QString below = root + QStringLiteral("/2024/.marrowbytools-manifest-20260102-000000.xxh128");
    WriteTestFile(top, (hash + QStringLiteral("  a.jpg\n") +                  // kept
                        hash + QStringLiteral(" *b.jpg\n") +                  // kept: the binary mark
                        hash + QStringLiteral("  sub/c \\d.jpg\n") +          // kept, as written
                        hash + QStringLiteral(" one-blank.jpg\n") +           // 4
                        hash.left(31) + QStringLiteral("   short.jpg\n") +    // 5
                        hash + QStringLiteral("  /absolute.jpg\n") +          // 6
                        hash + QStringLiteral("  ../outside.jpg\n") +         // 7
                        hash + QStringLiteral("  a/./b.jpg\n") +              // 8
                        hash + QStringLiteral("  \n") +                       // 9
                        QStringLiteral("plain text\n") +                      // 10
                        hash + QStringLiteral("  no-break.jpg"))              // kept: a last line without its break
                           .toUtf8());
    WriteTestFile(below, (hash + QStringLiteral("  e.jpg\n")).toUtf8());
    // The name carries no date and time, so the file is passed over whole: its one malformed line
    // must not turn up among the skipped ones.
    WriteTestFile(root + QStringLiteral("/.marrowbytools-manifest-x.xxh128"), "not one of ours\n");
    const Manifest::TTree tree = Manifest::ReadTree(root);
    QStringList paths;
    for (const Manifest::TRecord& r : tree.Records) {
        paths << QDir(root).relativeFilePath(r.Path);
        EXPECT_EQ(r.Hash.Hex(), hash.toLower());
    }
    // Records keep the order of their lines, the top manifest's before those of the folder below.
    // "e.jpg" becomes "2024/e.jpg" because a name counts from its own manifest's folder.
    EXPECT_EQ(paths, (QStringList{"a.jpg", "b.jpg", "sub/c \\d.jpg", "no-break.jpg", "2024/e.jpg"}));
    QStringList skipped;
    // Each skipped line is reported as the manifest's full path, a colon and the line number.
    for (int line = 4; line <= 10; ++line)
        skipped << QStringLiteral("%1:%2").arg(top).arg(line);
    EXPECT_EQ(tree.Skipped, skipped);
}

TEST_F(ManifestTest, ACopyThatReadsBackOtherwiseLeavesNothing)
{
    const QString source = TempPath(QStringLiteral("card/IMG_0001.JPG"));
    WriteTestFile(source, QByteArray(2 << 20, 'p'));
    const QString folder = TempPath(QStringLiteral("out"));
    QDir().mkpath(folder);
    // Replacing goes the named way (a temporary file renamed over the target); else unnamed.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        const QString target = folder + QStringLiteral("/IMG_0001.JPG");
        if (replace)
            WriteTestFile(target, "older");
        FileActions::TCopyCheck check;
        check.Verify = true;
        // Changes one byte, the first of the second MiB, from 'p' to 'q' in the written copy. The
        // size stays right, so only comparing the contents can find it.
        check.BeforeReadBack = [](int fd) { ASSERT_EQ(::pwrite(fd, "q", 1, 1 << 20), 1); };
        EXPECT_NE(FileActions::CopyFile(source, target, replace, {}, &check), QString());
        EXPECT_TRUE(check.Mismatch);
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // show.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), replace ? QStringList{"IMG_0001.JPG"} : QStringList{});
        if (replace) {
            EXPECT_EQ(ReadTestFile(target), "older") << "the file in place stays as it was";
        }
        EXPECT_EQ(ReadTestFile(source), QByteArray(2 << 20, 'p'));
        // Read back whole, the same copy goes through with the source's hash.
        check = {};
        // The check was reset just above, which drops the hook that spoils the copy as well as the
        // earlier Mismatch; Verify therefore has to be set again.
        check.Verify = true;
        EXPECT_EQ(FileActions::CopyFile(source, target, replace, {}, &check), QString());
        EXPECT_FALSE(check.Mismatch);
        EXPECT_EQ(check.Hash, *HashFile(source));
        EXPECT_EQ(ReadTestFile(target), QByteArray(2 << 20, 'p'));
        // Clears the folder, so the next round's listing shows only what that round leaves.
        QFile::remove(target);
    }
}
