#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <ctime>

TLocalTimeZone::TLocalTimeZone(const char* zone) : m_previous(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

TLocalTimeZone::~TLocalTimeZone()
{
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
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadTestFile(const QString& path)
{
    QFile f(path);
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
