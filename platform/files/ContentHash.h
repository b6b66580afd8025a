#pragma once
// A file's content hash: XXH3-128, the hash xxh128sum prints, so that a manifest of a run can
// be checked by that tool alone. Fast enough to hash every byte a copy writes and reads back.

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

struct TContentHash {
    quint64 High = 0, Low = 0;

    bool operator==(const TContentHash&) const = default;
    // 32 lowercase hexadecimal digits, as xxh128sum writes them.
    QString Hex() const;
    // The hash Text spells (32 hexadecimal digits), or none.
    static std::optional<TContentHash> FromHex(QStringView text);
};

// Hashes bytes given in pieces.
class THasher {
public:
    THasher();
    ~THasher();
    THasher(const THasher&) = delete;
    THasher& operator=(const THasher&) = delete;

    void Add(const void* data, size_t size);
    TContentHash Digest() const;

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

// The hash of the file open as Fd, read from its start with pread (the file's offset is left
// alone); none on a read error (its errno in Code).
std::optional<TContentHash> HashOpenFile(int fd, int* code);
// The hash of the file at Path; none when it cannot be read (the system's reason in Error).
std::optional<TContentHash> HashFile(const QString& path, QString* error = nullptr);
