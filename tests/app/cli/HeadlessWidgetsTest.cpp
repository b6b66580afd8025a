// The run without a window, in this process with the real rename plug-in: it makes no widget at
// all, neither the program's nor the plug-in's forms.
#include "app/cli/HeadlessRun.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QWidget>

TEST(HeadlessWidgetsTest, AGenerateRunMakesNoWidget)
{
    QTemporaryDir work;
    QStringList photos;
    QString items;
    for (const char* name : {"a.jpg", "b.jpg"}) {
        const QString photo = work.filePath(QLatin1String(name));
        // Each photo holds its own name after "jpeg ", so a.jpg reads "jpeg a.jpg": the comparison
        // at the end would show two copies that had changed places.
        WriteTestFile(photo, QByteArray("jpeg ") + name);
        photos << photo;
        items += QStringLiteral("<Values File=\"%1\" Menu=\"0\" Rotate=\"0\" TypeFormula=\"D\"/>").arg(photo);
    }
    const QString project = work.filePath(QStringLiteral("projet.mrn"));
    WriteTestFile(project, QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                          "<MarrowbyTools FileType=\"MarrowbyTools-Rename\"><Properties Copy=\"True\"/>"
                                          "<Items><Values File=\"\" Menu=\"-1\" TypeFormula=\"N\"><Items>%1</Items></Values>"
                                          "</Items></MarrowbyTools>")
                               .arg(items)
                               .toUtf8());
    TCommandLine line;
    line.GenerateFile = project;
    line.Target = work.filePath(QStringLiteral("cible"));
    line.Action = QStringLiteral("copy");
    QString out, err;
    QTextStream outStream(&out), errStream(&err);

    TWidgetCounter widgets;
    {
        QWidget control;  // the counter sees a widget when one is made
    }
    // The control widget is already destroyed here and the count is still 1, so the counter
    // tallies widgets made, not widgets alive. Without this check, a counter that sees nothing
    // would let the run pass.
    ASSERT_EQ(widgets.Count(), 1);
    int code = -1;
    {
        // The run is destroyed inside this block, before the count is read, so a widget made
        // during its destruction counts too.
        THeadlessRun run(line, OutputDir(), outStream, errStream);
        code = run.Exec();
    }
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_EQ(widgets.Count(), 1) << "the run made a widget";
    // A run that did nothing would make no widget either, so the copies must be in the target
    // folder with the photos' bytes.
    for (const QString& photo : photos)
        EXPECT_EQ(ReadTestFile(work.filePath(QStringLiteral("cible/")) + QFileInfo(photo).fileName()), ReadTestFile(photo))
            << out.toStdString();
}
