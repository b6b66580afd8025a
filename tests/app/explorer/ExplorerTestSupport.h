#pragma once
// A temporary folder, a temporary thumbnail cache home (XDG_CACHE_HOME), and small pictures
// made on the spot.

#include "tests/support/TestSupport.h"

#include <QColor>
#include <QImage>

class ExplorerTest : public TempDirTest {
protected:
    QTemporaryDir cacheHome;

    void SetUp() override
    {
        m_savedCacheHome = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CACHE_HOME", m_savedCacheHome); }

    // A JPEG of Width x Height in one colour at Name (folders made as needed).
    QString Picture(const QString& name, int width = 40, int height = 30, QColor colour = Qt::darkGreen)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = TempPath(name);
        WriteTestFile(path, {});
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

private:
    QByteArray m_savedCacheHome;
};
