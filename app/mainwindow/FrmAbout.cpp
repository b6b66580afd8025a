#include "app/mainwindow/FrmAbout.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#ifndef MBT_VERSION
#define MBT_VERSION "0.0.0"
#endif

// The picture lives in this static library's resources, which the linker keeps only when asked.
static void InitAboutResources() { Q_INIT_RESOURCE(MainWindow); }

namespace {

// The maker's site, opened by the link label.
const char* const MakerSite = "https://marrowbytools.org";
// The splash's own colours, so it never reads as a part of the window behind it.
const QColor SplashBackground(31, 58, 95);
const QColor SplashLink(170, 205, 255);

QLabel* Label(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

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
    InitAboutResources();
    const bool splash = splashMilliseconds > 0;
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("A Propos de"));
    setWindowFlags(splash ? Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          : Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    m_picture = Label(this, {}, "ImgAbout");
    m_picture->setPixmap(QPixmap(QStringLiteral(":/marrowbytools/icon.png")));
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->installEventFilter(this);

    QLabel* title = Label(this, QStringLiteral("MarrowbyTools"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    title->setFont(big);
    LblVersion = Label(this, VersionText(), "LblVersion");
    // Rich-text links take their colour from the application, not from the label: the splash
    // names its own.
    const QString linkStyle = splash ? QStringLiteral(" style=\"color:%1\"").arg(SplashLink.name()) : QString();
    QLabel* link = Label(this, QStringLiteral("<a href=\"%1\"%2>%1</a>").arg(QLatin1String(MakerSite), linkStyle), "LblLink");
    link->setOpenExternalLinks(true);

    auto* texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(title);
    texts->addWidget(LblVersion);
    texts->addSpacing(8);
    texts->addWidget(link);
    texts->addStretch();
    auto* content = new QHBoxLayout;
    content->setSpacing(20);
    content->addWidget(m_picture, 0, Qt::AlignVCenter);
    content->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    if (splash) {
        // A framed tile in the program's colours, white text on navy.
        setAttribute(Qt::WA_DeleteOnClose);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, SplashBackground);
        colours.setColor(QPalette::WindowText, Qt::white);
        setPalette(colours);
        setAutoFillBackground(true);
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(2);
        frame->setLayout(content);
        content->setContentsMargins(24, 24, 32, 24);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        QTimer::singleShot(splashMilliseconds, this, &QDialog::accept);
    } else {
        layout->addLayout(content);
        auto* close = new QPushButton(QStringLiteral("Fermer"), this);
        close->setObjectName(QStringLiteral("BtnClose"));
        close->setDefault(true);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(close, 0, Qt::AlignRight);
    }
    // Wide enough for the title bar's text and buttons, and for the link on one line.
    setMinimumWidth(qMax(420, sizeHint().width()));
}

void TFrmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the main window (the window system does it for dialogs, not for a splash).
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over && over->isVisible() ? over->frameGeometry()
                                                 : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease)
        accept();
    return QDialog::eventFilter(watched, event);
}
