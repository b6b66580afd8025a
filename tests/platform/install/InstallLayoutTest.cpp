// The program finds its plug-ins and data beside it in the build folder, and below the prefix
// once installed.

#include "platform/install/InstallLayout.h"
#include "tests/support/TestSupport.h"

#include <QDir>

namespace {

struct LayoutCase {
    const char* name;
    QStringList folders;    // made below the temporary folder
    const char* program;    // the program's folder
    const char* plugins;    // expected
    const char* data;       // expected
};
void PrintTo(const LayoutCase& row, std::ostream* os) { *os << row.name; }

class InstallLayoutTest : public TempDirTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(InstallLayoutTest, FindsPluginsAndData)
{
    const LayoutCase& row = GetParam();
    for (const QString& folder : row.folders)
        ASSERT_TRUE(QDir(tempDir.path()).mkpath(folder));
    const QString program = TempPath(QLatin1String(row.program));
    EXPECT_EQ(InstallLayout::PluginFolder(program), TempPath(QLatin1String(row.plugins)));
    EXPECT_EQ(InstallLayout::DataFolder(program), TempPath(QLatin1String(row.data)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, InstallLayoutTest,
    ::testing::Values(
        LayoutCase{"BuildFolder", {"build/bin/data"}, "build/bin", "build/bin", "build/bin/data"},
        LayoutCase{"Installed", {"usr/bin", "usr/lib/marrowbytools", "usr/share/marrowbytools"}, "usr/bin",
                   "usr/lib/marrowbytools", "usr/share/marrowbytools"},
        // A data tree beside the program wins over an installed one (a build run next to an install).
        LayoutCase{"DataBesideWins", {"p/bin/data", "p/share/marrowbytools"}, "p/bin", "p/bin", "p/bin/data"},
        // Nothing found: the places beside the program, where a message will point.
        LayoutCase{"NothingThere", {"bare"}, "bare", "bare", "bare/data"}),
    RowName());

} // namespace
