// The disk's part of the names, read ahead on a worker thread.
#include "plugins/rename/engine/NameLinesAhead.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <functional>

namespace {

class NameLinesAheadTest : public TempDirTest {};

} // namespace

// Whatever the masks ask (quick EXIF dates, tags only the full reader knows, picture and file
// facts) and however often they change, the lines read ahead are those read at once.
TEST_F(NameLinesAheadTest, GivesWhatAReadAtOnceGives)
{
    const RegionalSettings rs = RegionalSettings::French();
    const QByteArray jpeg = MakeJpeg(QuadrantImage(16, 8));
    QStringList photos;
    for (int i = 0; i < 80; ++i) {
        const QString path = TempPath(QStringLiteral("p%1.jpg").arg(i));
        const std::string taken = QStringLiteral("2004:05:01 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')).toStdString();
        PhotoMetadata metadata;
        metadata.exif = {{"Exif.Photo.DateTimeOriginal", taken}, {"Exif.Image.Make", "Marrowby"}};
        WritePhoto(path, jpeg, metadata);
        photos << path;
    }
    photos << TempPath(QStringLiteral("missing.jpg"));
    const QSet<QString> dates{"DATETIMEORIGINAL"}, make{"MAKE"}, picture{"W", "H"}, file{"S", "L_PATH"};
    const std::pair<const char*, std::function<QSet<QString>(int)>> rows[] = {
        {"one mask", [&](int) { return dates; }},
        {"a change halfway", [&](int i) { return i < 40 ? dates : picture; }},
        {"the full reader", [&](int) { return make; }},
        {"a change at every photo", [&](int i) { return i % 2 ? file : dates; }},
    };
    for (const auto& [name, maskOf] : rows) {
        TNameLinesAhead ahead(photos, rs);
        for (int i = 0; i < photos.size(); ++i) {
            const QSet<QString> operands = maskOf(i);
            const QStringList expected = *SourceLines(photos[i], rs, &operands, false);
            EXPECT_EQ(ahead.Of(photos[i], operands), expected) << name << " " << i;
            if (i == 0) {
                EXPECT_FALSE(expected.isEmpty()) << name;
            }
        }
    }
}
