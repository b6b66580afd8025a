/*
 * Works out two folders from the folder the executable stands in, asking the disk on each call and
 * remembering nothing. The overloads without an argument pass Qt's application folder to those
 * that decide, so they need a QCoreApplication.
 */
#include "platform/install/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace InstallLayout {

namespace {

QString Installed(const QString& programFolder, const char* relative)
{
    // The ".." steps are folded as text: "/a/bin" with "../lib/x" gives "/a/lib/x", whether or not
    // it exists.
    return QDir::cleanPath(programFolder + QLatin1Char('/') + QLatin1String(relative));
}

bool IsFolder(const QString& path) { return QFileInfo(path).isDir(); }

} // namespace

QString PluginFolder(const QString& programFolder)
{
    const QString installed = Installed(programFolder, MBT_INSTALLED_PLUGINS);
    return IsFolder(installed) ? installed : programFolder;
}

QString DataFolder(const QString& programFolder)
{
    const QString beside = programFolder + QStringLiteral("/data");
    if (IsFolder(beside))
        return beside;
    const QString installed = Installed(programFolder, MBT_INSTALLED_DATA);
    return IsFolder(installed) ? installed : beside;
}

QString PluginFolder() { return PluginFolder(QCoreApplication::applicationDirPath()); }

QString DataFolder() { return DataFolder(QCoreApplication::applicationDirPath()); }

} // namespace InstallLayout
