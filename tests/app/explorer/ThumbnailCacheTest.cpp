// The freedesktop thumbnail cache: entries other programs can read (name, keys, rights), the
// sizes, stale entries made again, and what is never cached.

#include "app/explorer/ThumbnailCache.h"
#include "app/explorer/Thumbnailer.h"
#include "tests/app/explorer/ExplorerTestSupport.h"
#include "tests/platform/exif/DeviceFixtures.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUrl>

namespace {

// Pictures with known sizes, colours and times go through TThumbnailCache, and the result is
// checked both as the returned image and as the PNG file on disk. The fixture works out the
// entry's name by itself, from the file's URI, so a mistake in the cache's own naming cannot hide.
// Modification times are set by hand because they decide whether an entry still holds. The last
// test drives TThumbnailer, which answers through a signal and needs a running event loop.
class ThumbnailCacheTest : public ExplorerTest {
protected:
    // The entry as another program finds it: by the MD5 of the URI it computes itself.
    QString EntryOf(const QString& path, const char* folder) const
    {
        // The hash covers the encoded URI, so a space must already be %20 here: any other spelling
        // of the same path gives another file name.
        const QByteArray md5 = QCryptographicHash::hash(uri(path), QCryptographicHash::Md5).toHex();
        return cacheHome.path() + "/thumbnails/" + folder + "/" + md5 + ".png";
    }
    static QByteArray uri(const QString& path) { return QUrl::fromLocalFile(path).toEncoded(); }
    static qint64 MTime(const QString& path) { return QFileInfo(path).lastModified().toSecsSinceEpoch(); }
    // The file is opened first because setFileTime needs an open file. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    static void SetMTime(const QString& path, const QDateTime& time)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
    }
};

TEST_F(ThumbnailCacheTest, RootFollowsXdgCacheHome)
{
    EXPECT_EQ(TThumbnailCache::DefaultRoot(), cacheHome.path() + "/thumbnails");
    // TearDown puts the saved value back, so this change need not be undone here.
    qputenv("XDG_CACHE_HOME", "relative/cache");  // invalid: the home's .cache stands
    // The second call must see the changed variable, so the root cannot be remembered from the
    // first call.
    EXPECT_EQ(TThumbnailCache::DefaultRoot(), QDir::homePath() + "/.cache/thumbnails");
}

TEST_F(ThumbnailCacheTest, EntriesAreReadableByTheDesktopsRules)
{
    const QString path = Picture("Vacances été/photo 1.jpg", 400, 300);
    // Space and é are there to exercise the encoding: é becomes its two UTF-8 bytes, %C3%A9. The
    // entry's name depends on these exact bytes.
    EXPECT_TRUE(uri(path).contains("Vacances%20%C3%A9t%C3%A9/photo%201.jpg"));
    // The longer side is brought to 128 or 256 and the other follows: 300 x 128 / 400 = 96, and
    // 300 x 256 / 400 = 192.
    const struct {
        TThumbnailSize size;
        const char* folder;
        QSize expected;
    } rows[] = {{TThumbnailSize::Normal, "normal", {128, 96}}, {TThumbnailSize::Large, "large", {256, 192}}};
    const TThumbnailCache cache;
    for (const auto& row : rows) {
        // This call also writes the entry that the checks below read from disk, so it has to come
        // first.
        const QImage thumbnail = cache.Thumbnail(path, row.size);
        EXPECT_EQ(thumbnail.size(), row.expected) << row.folder;
        const QString entry = EntryOf(path, row.folder);
        EXPECT_EQ(cache.EntryPath(path, row.size), entry);
        EXPECT_EQ(QImageReader(entry).format(), "png");
        const QImage stored(entry);
        // toLatin1 loses nothing, since an encoded URI holds only ASCII characters.
        EXPECT_EQ(stored.text("Thumb::URI").toLatin1(), uri(path)) << row.folder;
        EXPECT_EQ(stored.text("Thumb::MTime").toLongLong(), MTime(path)) << row.folder;
        EXPECT_EQ(stored.size(), row.expected);
        // Private to the user: the entry 0600, the folders 0700.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        // The mask leaves out the owner's read and write bits, so the result is empty unless a
        // group, other or owner-execute bit is set.
        EXPECT_EQ(QFileInfo(entry).permissions() & (others | QFile::ExeOwner), QFile::Permissions()) << row.folder;
        // Folders must keep the owner's execute bit, without which they could not be entered; it
        // is the one masked bit allowed.
        for (const QString& folder : {QFileInfo(entry).absolutePath(), cacheHome.path() + "/thumbnails"})
            EXPECT_EQ(QFileInfo(folder).permissions() & (others | QFile::ExeOwner), QFile::ExeOwner)
                << folder.toStdString();
    }
    // Nothing but the entries is left behind (no temporary file).
    EXPECT_EQ(QDir(cacheHome.path() + "/thumbnails/normal").entryList(QDir::Files).size(), 1);
}

TEST_F(ThumbnailCacheTest, ASecondVisitReadsTheEntryAndAStaleOneIsMadeAgain)
{
    const QString path = Picture("p.jpg", 300, 200, Qt::red);
    const TThumbnailCache cache;
    // Times are compared in whole seconds. Dating the picture two days back keeps the later
    // versions from sharing its time by chance.
    SetMTime(path, QDateTime::currentDateTime().addDays(-2));
    ASSERT_FALSE(cache.Thumbnail(path, TThumbnailSize::Normal).isNull());

    // Same time, same size, other bytes: the cached entry answers, the file is not decoded.
    const QByteArray red = ReadTestFile(path);
    // The time is taken before the overwrite, which would otherwise change it, and is put back
    // afterwards.
    const QDateTime time = QFileInfo(path).lastModified();
    // The new bytes are no picture at all, so a non-null image below can only come from the entry.
    WriteTestFile(path, QByteArray(red.size(), 'x'));
    SetMTime(path, time);
    const QImage cached = cache.Thumbnail(path, TThumbnailSize::Normal);
    ASSERT_FALSE(cached.isNull());
    // At 300 x 200 the thumbnail is about 128 x 85, so this point lies near its middle. The
    // threshold leaves room for JPEG loss.
    EXPECT_GT(cached.pixelColor(60, 40).red(), 200);

    // A new picture with a new time: the entry is stale and made again.
    Picture("p.jpg", 300, 200, Qt::blue);
    // One day back differs from the two days recorded in the entry, which is what makes it stale.
    SetMTime(path, QDateTime::currentDateTime().addDays(-1));
    const QImage blue = cache.Thumbnail(path, TThumbnailSize::Normal);
    ASSERT_FALSE(blue.isNull());
    EXPECT_GT(blue.pixelColor(60, 40).blue(), 200);
    // The file itself is read again, to show that the new thumbnail was stored and not just
    // returned.
    const QImage stored(EntryOf(path, "normal"));
    EXPECT_EQ(stored.text("Thumb::MTime").toLongLong(), MTime(path));
    EXPECT_GT(stored.pixelColor(60, 40).blue(), 200);
}

TEST_F(ThumbnailCacheTest, WhatIsNeverCached)
{
    const TThumbnailCache cache;
    WriteTestFile(TempPath("broken.jpg"), "not a picture");
    const QString small = Picture("small.jpg", 50, 40);
    const QString big = TempPath("claims-huge.jpg");
    // A picture of 60000 x 60000 has 3.6 billion pixels, about 14 GB at four bytes each. It must
    // be refused with a null image.
    WriteTestFile(big, JpegClaimingSize(60000, 60000));
    const struct {
        const char* name;
        QString path;
    } failing[] = {{"missing", TempPath("missing.jpg")}, {"broken", TempPath("broken.jpg")},
                   {"beyond_limits", big}, {"folder", tempDir.path()}};
    for (const auto& row : failing) {
        EXPECT_TRUE(cache.Thumbnail(row.path, TThumbnailSize::Normal).isNull()) << row.name;
        // A failure must leave no entry behind either, not just give a null image.
        EXPECT_FALSE(QFile::exists(EntryOf(row.path, "normal"))) << row.name;
    }
    // A small picture is cached at its own size, never enlarged.
    EXPECT_EQ(cache.Thumbnail(small, TThumbnailSize::Large).size(), QSize(50, 40));
    // The cache's own files are shown but not cached again.
    const QString entry = EntryOf(small, "large");
    EXPECT_FALSE(cache.Thumbnail(entry, TThumbnailSize::Normal).isNull());
    // The name tested is the one the entry would get if it were treated as an ordinary picture.
    EXPECT_FALSE(QFile::exists(EntryOf(entry, "normal")));
}

TEST_F(ThumbnailCacheTest, ThumbnailsStandUpright)
{
    // The sideways picture of a phone held upright (Orientation 6), as a JPEG and as a raw file.
    PhotoMetadata metadata;
    metadata.exif = {{"Exif.Image.Orientation", "6"}};
    const QString jpeg = TempPath("turned.jpg"), raw = TempPath("turned.dng");
    WritePhoto(jpeg, MakeJpeg(QuadrantImage(200, 100)), metadata);
    WriteDng(raw, metadata, {200, 100});
    for (const QString& path : {jpeg, raw}) {
        const QImage thumbnail = TThumbnailCache().Thumbnail(path, TThumbnailSize::Normal);
        EXPECT_EQ(thumbnail.size(), QSize(64, 128)) << qPrintable(path);
        EXPECT_EQ(QImage(EntryOf(path, "normal")).text("Thumb::Image::Width"), "100") << qPrintable(path);
    }
}

// Phones' and cameras' files other than JPEGs: a HEIC, an AVIF, a raw file through its
// preview, clips through a frame; made once, then read back from the cache.
TEST_F(ThumbnailCacheTest, EveryKindIsMadeOnceAndReadBack)
{
    const struct {
        const char* name;
        const char* file;
    } rows[] = {{"heic", "IMG_0001.HEIC"}, {"avif", "photo.avif"}, {"dng", "IMG_0002.DNG"},
                {"mp4", "clip.mp4"},       {"mov", "IMG_0003.MOV"}};
    const TThumbnailCache cache;
    for (const auto& row : rows) {
        const QString path = TempPath(row.file);
        if (QByteArray(row.name) == "dng")
            WriteDng(path, {}, {300, 200});
        else if (QByteArray(row.name).startsWith("m"))
            WriteVideo(path, QDateTime(), {300, 200});
        else
            WriteHeif(path, {}, {300, 200});
        const QImage made = cache.Thumbnail(path, TThumbnailSize::Normal);
        EXPECT_EQ(made.size(), QSize(128, 85)) << row.name;
        const QImage stored(EntryOf(path, "normal"));
        ASSERT_FALSE(stored.isNull()) << row.name;
        EXPECT_EQ(stored.text("Thumb::Image::Width"), "300") << row.name;

        // The same time and length, other bytes: the entry answers, the file is not read.
        const QDateTime time = QFileInfo(path).lastModified();
        WriteTestFile(path, QByteArray(QFileInfo(path).size(), 'x'));
        SetMTime(path, time);
        EXPECT_EQ(cache.Thumbnail(path, TThumbnailSize::Normal), stored) << row.name;

        // Those bytes with a new time are a broken file: no thumbnail, and the entry is not renewed.
        SetMTime(path, time.addSecs(-60));
        EXPECT_TRUE(cache.Thumbnail(path, TThumbnailSize::Normal).isNull()) << row.name;
        EXPECT_EQ(QImage(EntryOf(path, "normal")).text("Thumb::MTime").toLongLong(), time.toSecsSinceEpoch())
            << row.name;
    }
}

TEST_F(ThumbnailCacheTest, ThumbnailerAnswersOnTheUiThread)
{
    TThumbnailer thumbnailer;
    // The spy is connected before the request so that no answer can be missed.
    QSignalSpy ready(&thumbnailer, &TThumbnailer::ThumbnailReady);
    const QStringList paths = {Picture("x.jpg"), TempPath("missing.jpg")};
    thumbnailer.Request(paths, TThumbnailSize::Normal);
    // qWaitFor runs the event loop while it waits, so signals queued from another thread can
    // arrive. It gives up after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnailer.Idle(); }, 20000));
    // A path that cannot be read is answered too, with a null image, so two requests give two
    // signals.
    ASSERT_EQ(ready.size(), 2);
    // Keyed by path, so the checks do not depend on the order of the answers.
    QMap<QString, bool> made;
    for (const QList<QVariant>& signal : ready)
        made[signal.at(0).toString()] = !signal.at(2).value<QImage>().isNull();
    EXPECT_TRUE(made.value(paths[0]));
    // The default is true so that a path with no answer fails here, instead of passing for a
    // failed picture.
    EXPECT_FALSE(made.value(paths[1], true));
}

// Scrolling on: a new request replaces what the last one left waiting, so only the jobs
// already in flight (one per pool thread) finish of the rows gone.
TEST_F(ThumbnailCacheTest, ANewRequestReplacesWhatWaits)
{
    TThumbnailer thumbnailer;
    QSignalSpy ready(&thumbnailer, &TThumbnailer::ThumbnailReady);
    const int threads = qMax(1, QThread::idealThreadCount());  // one job per core
    QStringList gone, shown;
    for (int i = 0; i < 2 * threads + 8; ++i)
        gone << Picture(QStringLiteral("gone%1.jpg").arg(i));
    for (int i = 0; i < 3; ++i)
        shown << Picture(QStringLiteral("shown%1.jpg").arg(i));
    thumbnailer.Request(gone, TThumbnailSize::Normal);
    thumbnailer.Request(shown, TThumbnailSize::Normal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnailer.Idle(); }, 20000));
    QSet<QString> answered;
    for (const QList<QVariant>& signal : ready)
        answered << signal.at(0).toString();
    EXPECT_EQ(answered.size(), ready.size()) << "each made once";
    for (const QString& path : shown)
        EXPECT_TRUE(answered.contains(path)) << qPrintable(path);
    EXPECT_LE(answered.size(), threads + shown.size());
}

} // namespace
