#pragma once
// What a recount needs to know of a file, from one status read: whether it is there, its kind,
// its length and its volume.

#include <QString>
#include <QStringEncoder>
#include <QVarLengthArray>

struct TFileStatus {
    bool Found = false;
    bool Regular = false;
    bool Folder = false;
    quint64 Device = 0;
    qint64 Size = 0;
};

// One read by the whole path.
TFileStatus ReadFileStatus(const QString& filePath);

// Reads files relative to the folder of the last one read, kept open: files come folder by
// folder, and the system then walks one name instead of the whole path. Names are encoded into
// a buffer of the reader's own, as a recount reads a hundred thousand of them.
class TFolderStatusReader {
public:
    TFolderStatusReader() = default;
    ~TFolderStatusReader() { Close(); }
    TFolderStatusReader(const TFolderStatusReader&) = delete;
    TFolderStatusReader& operator=(const TFolderStatusReader&) = delete;

    TFileStatus Read(const QString& filePath);
    void Close();

private:
    const char* Encoded(QStringView name);

    QString m_folder;
    int m_folderFd = -1;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    QVarLengthArray<char, 512> m_name;
};
