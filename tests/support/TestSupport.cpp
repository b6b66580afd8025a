/*
 * Carries out the shared test helpers: plain file reading and writing, and scope objects that
 * change process or system state when built and put it back when destroyed. The time zone, the
 * widget filter and the image mount work in this second way, so nested ones must end in reverse
 * order.
 */
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <ctime>

TLocalTimeZone::TLocalTimeZone(const char* zone) : m_previous(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ"))
{
    // The C library caches the zone, so tzset has to follow each change of TZ for local time
    // conversions to see it.
    qputenv("TZ", zone);
    tzset();
}

TLocalTimeZone::~TLocalTimeZone()
{
    // A TZ that was unset is removed again rather than set to an empty text, which would mean
    // something else to the C library.
    if (m_hadZone)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

void WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A fatal assertion leaves only this function; the calling test runs on unless it checks for
    // the failure itself.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadTestFile(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one give the same empty result.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString OutputDir() { return QStringLiteral(MBT_OUTPUT_DIR); }
QString SourceDir() { return QStringLiteral(MBT_SOURCE_DIR); }

TWidgetCounter::TWidgetCounter() { QCoreApplication::instance()->installEventFilter(this); }
TWidgetCounter::~TWidgetCounter() { QCoreApplication::instance()->removeEventFilter(this); }

bool TWidgetCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Create && watched->isWidgetType())
        ++m_count;
    return QObject::eventFilter(watched, event);
}

namespace {

// Runs Program to its end; empty when it succeeded, else what it said.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Fails both when the program cannot start and when it runs longer than two minutes.
    if (!process.waitForFinished(120000))
        return program + QStringLiteral(": ") + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
    return {};
}

} // namespace

TImageMount::TImageMount(const QString& image, qint64 bytes, const QStringList& make, const QString& dir) : m_dir(dir)
{
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
        m_reason = QStringLiteral("cannot make the image ") + image;
        return;
    }
    file.close();
    QDir().mkpath(dir);
    // The first entry of make is the program and must exist; the image path goes after its
    // arguments. Mounting is tried only when this leaves no reason.
    m_reason = RunTool(make.first(), make.mid(1) << image);
    if (m_reason.isEmpty())
        m_reason = RunTool(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, dir});
}

TImageMount::~TImageMount()
{
    if (Mounted())
        RunTool(QStringLiteral("umount"), {m_dir});
}
