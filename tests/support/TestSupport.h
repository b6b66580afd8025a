#pragma once
// Shared test helpers: a temporary folder per test, and paths of the build's output folder.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh temporary folder for one test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    QTemporaryDir tempDir;
    QString TempPath(const QString& name) const { return tempDir.filePath(name); }
};

// Writes Bytes into Path (creating parent folders); fails the test when it cannot.
void WriteTestFile(const QString& path, const QByteArray& bytes);
QByteArray ReadTestFile(const QString& path);

// The folder where the program, the plug-in library and data/ stand side by side.
QString OutputDir();
// The source tree (for fixtures in tests/data).
QString SourceDir();

// The process's local time zone is Zone (a name such as "Europe/Paris") while it lives, so a
// test shows times converted to local time whatever the machine's own zone.
class TLocalTimeZone {
public:
    explicit TLocalTimeZone(const char* zone);
    ~TLocalTimeZone();
    TLocalTimeZone(const TLocalTimeZone&) = delete;
    TLocalTimeZone& operator=(const TLocalTimeZone&) = delete;

private:
    QByteArray m_previous;
    bool m_hadZone;
};

// Counts the widgets made while it lives (every widget announces its creation to itself, and
// the application's filter sees it), so a test can show that some work makes none.
class TWidgetCounter : public QObject {
public:
    TWidgetCounter();
    ~TWidgetCounter() override;
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_count = 0;
};

// A small file system image made by Make (a mkfs command and its arguments, the image's path
// last) and mounted through a loop device on Dir, for one test. Tests run as root, but a
// machine may lack the tools, loop devices or the kernel's driver: Reason() then says which,
// for GTEST_SKIP, and nothing is mounted.
class TImageMount {
public:
    TImageMount(const QString& image, qint64 bytes, const QStringList& make, const QString& dir);
    ~TImageMount();
    TImageMount(const TImageMount&) = delete;
    TImageMount& operator=(const TImageMount&) = delete;
    bool Mounted() const { return m_reason.isEmpty(); }
    const QString& Reason() const { return m_reason; }

private:
    QString m_dir;
    QString m_reason;
};

// Names the cases of a parameterised test after their row's "name" field.
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return info.param.name;
    }
};

// gtest printing of QString in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
