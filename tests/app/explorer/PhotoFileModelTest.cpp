// The details column of the date taken: a photo's date and its source; nothing for files that
// are no photos and for folders.
#include "app/explorer/PhotoFileModel.h"
#include "app/i18n/MainMessages.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTest>

// Fills a temporary folder with two JPEGs, a text file and a subfolder, waits for the model to
// list them, then compares the date column's text for each path. One photo has its date in Exif
// and the other only in its name, so both sources are covered.
class PhotoFileModelTest : public TempDirTest {};

TEST_F(PhotoFileModelTest, PhotosShowTheirDateTakenAndItsSource)
{
    const QString photo = TempPath("IMG_0001.jpg"), named = TempPath("IMG_20210506_123456.jpg");
    WritePhoto(photo, MakeJpeg(QuadrantImage(8, 8)), {{{"Exif.Photo.DateTimeOriginal", "2005:12:25 14:30:00"}}});
    // No metadata is passed here, so the expected 06/05/2021 12:34:56 has to come from
    // 20210506_123456 in the name.
    WritePhoto(named, MakeJpeg(QuadrantImage(8, 8)));
    WriteTestFile(TempPath("notes.txt"), "text");
    QDir().mkpath(TempPath("folder"));

    TMainMessages messages;
    TPhotoFileModel model(messages);
    const QModelIndex root = model.setRootPath(tempDir.path());
    // Folders are listed in the background, so wait for all four entries: two photos, the notes
    // and the subfolder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount(root) == 4; }, 60000));
    const int column = model.DateTakenColumn();
    // Columns count from 0, so this holds only if the date taken is the last one.
    EXPECT_EQ(model.columnCount(root), column + 1);
    EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), messages.ExplorerDateTaken);
    const auto shown = [&](const QString& path) { return model.data(model.index(path, column)).toString(); };

    const struct {
        QString path;
        QString expected;
    } rows[] = {
        {photo, QStringLiteral("25/12/2005 14:30:00 (") + messages.DateSourceText(TDateSource::DateTimeOriginal) + u')'},
        {named, QStringLiteral("06/05/2021 12:34:56 (") + messages.DateSourceText(TDateSource::FileName) + u')'},
        {TempPath("notes.txt"), QString()},
        {TempPath("folder"), QString()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(shown(row.path), row.expected) << row.path.toStdString();
    EXPECT_EQ(model.data(model.index(photo, 0)).toString(), QStringLiteral("IMG_0001.jpg")) << "the model's own columns stay";
}
