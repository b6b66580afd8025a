// Entry point of every test executable: an offscreen application whose settings live in a
// temporary home, so no test reads or writes the user's own settings.

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());
    qputenv("HOME", settingsHome.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", settingsHome.path().toUtf8());
    // Programs a test starts (not in test mode) keep their data, the user's masks among it, there too.
    qputenv("XDG_DATA_HOME", (settingsHome.path() + QStringLiteral("/.local/share")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationName(QStringLiteral("MarrowbyTools"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
