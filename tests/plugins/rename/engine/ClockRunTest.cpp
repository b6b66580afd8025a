// A run names photos by their camera's corrected clock and says which photos, by how much.
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "tests/platform/exif/PhotoFixtures.h"

namespace {

// Each test writes small JPEGs whose EXIF names a camera and a time, wraps the project text with
// two clock corrections and compares the planned names with the corrected times. One correction is
// bound to a serial number, the other to a camera name alone, so both ways of matching a photo to
// its camera are met.
class ClockRunTest : public RenameRunFixture {
protected:
    QString Shot(const QString& name, const std::string& make, const std::string& model, const std::string& serial,
                 const std::string& date)
    {
        const QString path = Src + QLatin1Char('/') + name;
        PhotoMetadata metadata;
        // Both date tags get the same value, so a mask reading the original date and one reading
        // the digitized date must give the same corrected time.
        metadata.exif = {{"Exif.Image.Make", make}, {"Exif.Image.Model", model}, {"Exif.Photo.DateTimeOriginal", date},
                         {"Exif.Photo.DateTimeDigitized", date}};
        // An empty serial leaves the tag out altogether; such a photo can be matched by its
        // camera's name but not by a body number.
        if (!serial.empty())
            metadata.exif.push_back({"Exif.Photo.BodySerialNumber", serial});
        WritePhoto(path, MakeJpeg(QuadrantImage(8, 8)), metadata);
        return path;
    }
    // The project text as the program hands it over, with its corrections before the items.
    static QString WithClock(const QString& xml)
    {
        // The replacement works in place, hence the copy. It hangs on the literal <Items> tag: a
        // project text without it would come back unchanged and carry no correction.
        QString text = xml;
        return text.replace(QStringLiteral("<Items>"),
                            QStringLiteral("<ClockCorrections><Camera Make=\"Canon\" Model=\"Canon EOS 80D\" Serial=\"0123\" "
                                           "Offset=\"3600\"/><Camera Name=\"nikon d750\" Offset=\"-120\"/></ClockCorrections><Items>"));
    }
};

}  // namespace

TEST_F(ClockRunTest, NamesByTheCorrectedClockAndSaysSoPerCamera)
{
    // a and d come from the corrected body 0123. b is the same model with serial 0456 and must
    // keep its time. c has no serial and is found by "nikon d750" although its tag is in capitals.
    const QString a = Shot(QStringLiteral("a.jpg"), "Canon", "Canon EOS 80D", "0123", "2021:05:06 12:00:00");
    const QString b = Shot(QStringLiteral("b.jpg"), "Canon", "Canon EOS 80D", "0456", "2021:05:06 12:00:05");
    const QString c = Shot(QStringLiteral("c.jpg"), "NIKON CORPORATION", "NIKON D750", "", "2021:05:06 11:00:00");
    // 23:30:00 plus 3600 s passes midnight, so the day in the name must move too: 20210507_003000.
    const QString d = Shot(QStringLiteral("d.jpg"), "Canon", "Canon EOS 80D", "0123", "2021:05:06 23:30:00");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    struct Case {
        const char* what;
        QString formula;
        QStringList names;  // of a, b, c, d
    };
    const Case cases[] = {
        // The quick walk of the date tags, and the full reader when the mask names another tag.
        {"dates only", QStringLiteral("FormatDate(\"yyyymmdd_hhnnss\";DATETIMEORIGINAL)"),
         {"20210506_130000.jpg", "20210506_120005.jpg", "20210506_105800.jpg", "20210507_003000.jpg"}},
        {"with another tag", QStringLiteral("FormatDate(\"yyyymmdd_hhnnss\";DATETIMEDIGITIZED)+\"_\"+MAKE"),
         {"20210506_130000_Canon.jpg", "20210506_120005_Canon.jpg", "20210506_105800_NIKON CORPORATION.jpg",
          "20210507_003000_Canon.jpg"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // The mask keeps its name "Date" and gets a new formula on each pass. The run after the
        // loop uses the last one, which is why its file ends in _Canon.
        AddMask(QStringLiteral("Date"), row.formula);
        const QString xml = WithClock(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Date\""),
                                                 {Photo(a), Photo(b), Photo(c), Photo(d)}));
        const TGenerationPlan plan = Plan(xml);
        QStringList planned, corrected;
        // The root folder has an entry of its own and is skipped. Cutting Dst and its slash leaves
        // the bare file name.
        for (const TPlanEntry& e : plan.Entries)
            if (!e.IsFolder)
                planned << e.Target.mid(Dst.size() + 1);
        EXPECT_EQ(planned, row.names);
        for (const TPlanProblem& p : plan.Problems)
            if (p.Code == QLatin1String("clock-corrected"))
                corrected << p.Text + QStringLiteral(" | ") + p.Paths.join(QLatin1Char(' '));
        // One entry for each corrected camera, with all its photos: a and d share a line, and b is
        // in none because its serial has no correction.
        EXPECT_EQ(corrected, QStringList({QStringLiteral("Horloge de Canon EOS 80D #0123 corrigée de +3600 s : a.jpg, d.jpg | ")
                                              + a + QLatin1Char(' ') + d,
                                          QStringLiteral("Horloge de nikon d750 corrigée de -120 s : c.jpg | ") + c}));
        // A correction is listed among the plan's problems, yet it must not hold the run back,
        // even under the stop policy chosen above.
        EXPECT_FALSE(plan.WouldStop());
    }

    // The run's log says the same; nothing is rewritten in the photos.
    const QByteArray before = ReadTestFile(a);
    // d is not in this project, so the Canon line in the log names a.jpg alone.
    ASSERT_TRUE(Run(WithClock(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Date\""), {Photo(a), Photo(c)}))));
    EXPECT_TRUE(QFile::exists(Dst + QStringLiteral("/20210506_130000_Canon.jpg")));
    EXPECT_EQ(ReadTestFile(a), before);
    EXPECT_EQ(Lines(TSeverity::Information).filter(QStringLiteral("Horloge")),
              QStringList({QStringLiteral("Horloge de Canon EOS 80D #0123 corrigée de +3600 s : a.jpg"),
                           QStringLiteral("Horloge de nikon d750 corrigée de -120 s : c.jpg")}));
}

TEST_F(ClockRunTest, AProjectWithoutCorrectionsNamesByTheFilesDates)
{
    const QString a = Shot(QStringLiteral("a.jpg"), "Canon", "Canon EOS 80D", "0123", "2021:05:06 12:00:00");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    AddMask(QStringLiteral("Date"), QStringLiteral("FormatDate(\"yyyymmdd_hhnnss\";DATETIMEORIGINAL)"));
    const TGenerationPlan plan = Plan(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Date\""), {Photo(a)}));
    // The root folder comes first and the photo last, so back() below is the photo.
    ASSERT_EQ(plan.Entries.size(), 2u);
    EXPECT_EQ(plan.Entries.back().Target, Dst + QStringLiteral("/20210506_120000.jpg"));
    EXPECT_TRUE(plan.Problems.empty());
}
