/*
 * Fills TFileStatus records from the system's stat calls, either by whole path or by a name
 * relative to a folder descriptor. Read keeps that descriptor open between calls and replaces it
 * when the folder part of the path changes, so files should arrive grouped by folder. Where no
 * descriptor can serve, it falls back to the whole path.
 */
#include "pluginbase/FileStatus.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFileStatus StatusOf(int result, const struct stat& status)
{
    TFileStatus facts;
    if (result != 0)
        return facts;
    facts.Found = true;
    facts.Regular = (status.st_mode & S_IFMT) == S_IFREG;
    facts.Folder = (status.st_mode & S_IFMT) == S_IFDIR;
    facts.Device = quint64(status.st_dev);
    facts.Size = qint64(status.st_size);
    return facts;
}

} // namespace

TFileStatus ReadFileStatus(const QString& filePath)
{
    struct stat status {};
    if (filePath.isEmpty())
        return {};
    return StatusOf(::stat(QFile::encodeName(filePath).constData(), &status), status);
}

void TFolderStatusReader::Close()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
    m_folder.clear();
}

// The pointer stays valid until the next call, which reuses the buffer; the extra byte holds the
// terminating zero.
const char* TFolderStatusReader::Encoded(QStringView name)
{
    m_name.resize(m_encoder.requiredSpace(name.size()) + 1);
    char* end = m_encoder.appendToBuffer(m_name.data(), name);
    *end = '\0';
    return m_name.constData();
}

TFileStatus TFolderStatusReader::Read(const QString& filePath)
{
    const qsizetype cut = filePath.lastIndexOf(QLatin1Char('/'));
    // Covers a bare name (-1) and a file directly under the root (0), whose folder part would be
    // empty.
    if (cut <= 0)
        return ReadFileStatus(filePath);
    const QStringView folder = QStringView(filePath).first(cut);
    if (m_folderFd < 0 || folder != m_folder) {
        Close();
        m_folder = folder.toString();
        m_folderFd = ::open(Encoded(m_folder), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_folderFd < 0)
        return ReadFileStatus(filePath);
    struct stat status {};
    const int result = ::fstatat(m_folderFd, Encoded(QStringView(filePath).sliced(cut + 1)), &status, 0);
    return StatusOf(result, status);
}
