#include "app/mainwindow/FrmAbout.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#ifndef MBT_VERSION
#define MBT_VERSION "0.0.0"
#endif

namespace {
// The maker's site, opened by the link label.
const char* const MakerSite = "https://marrowbytools.org";
} // namespace

QString TFrmAbout::VersionText()
{
    QList<int> parts;
    for (const QString& part : QStringLiteral(MBT_VERSION).split(QLatin1Char('.')))
        parts << part.toInt();
    while (parts.size() < 4)
        parts << 0;
    return QStringLiteral("Version %1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}

TFrmAbout::TFrmAbout(int splashMilliseconds, QWidget* parent) : QDialog(parent)
{
    const bool splash = splashMilliseconds > 0;
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("A Propos de"));
    setWindowFlags(splash ? Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          : Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("ImgAbout"));
    m_picture->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(96, 96));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->installEventFilter(this);

    auto* title = new QLabel(QStringLiteral("<b>MarrowbyTools</b>"), this);
    title->setAlignment(Qt::AlignCenter);
    LblVersion = new QLabel(VersionText(), this);
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblVersion->setAlignment(Qt::AlignCenter);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(MakerSite)), this);
    link->setObjectName(QStringLiteral("LblLink"));
    link->setAlignment(Qt::AlignCenter);
    link->setOpenExternalLinks(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addWidget(title);
    layout->addWidget(LblVersion);
    layout->addWidget(link);
    if (splash) {
        setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(splashMilliseconds, this, &QDialog::accept);
    } else {
        auto* close = new QPushButton(QStringLiteral("Fermer"), this);
        close->setObjectName(QStringLiteral("BtnClose"));
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(close, 0, Qt::AlignCenter);
    }
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease)
        accept();
    return QDialog::eventFilter(watched, event);
}
