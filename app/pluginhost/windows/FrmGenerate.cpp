#include "app/pluginhost/windows/FrmGenerate.h"
#include "app/pluginhost/CommandGuard.h"
#include "app/pluginhost/GenerateProgress.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/StoredSettings.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QTreeWidget>

namespace {

// The fill colour goes through the palette, not a style sheet: the style then draws the
// percentage in the light text colour where it lies over the fill, and stays readable.
QProgressBar* MakeBar(QWidget* parent, const char* name, const QColor& fill)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 100);
    bar->setValue(0);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, fill);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    bar->setPalette(palette);
    return bar;
}

// The time column's width as the list itself measures a line's icon and time.
int TimeColumnWidth(QTreeWidget& list)
{
    auto* sample = new QTreeWidgetItem(&list, {QStringLiteral("00:00:00"), QString()});
    sample->setIcon(0, list.style()->standardIcon(QStyle::SP_MessageBoxInformation));
    list.resizeColumnToContents(0);
    delete sample;
    return list.header()->sectionSize(0);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TFrmGenerate::TFrmGenerate(const TMainMessages& messages, ITesseraPlugIn* plugin, std::function<QString()> buildXml,
                           QWidget* parent)
    : QDialog(parent), m_messages(messages), m_plugin(plugin), m_buildXml(std::move(buildXml))
{
    setObjectName(QStringLiteral("FrmGenerate"));
    setWindowTitle(QStringLiteral("Génération"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(521, 366);

    LblInformation = MakeLabel(this, "LblInformation", QStringLiteral("Informations"));
    LstComments = new QTreeWidget(this);
    LstComments->setObjectName(QStringLiteral("LstComments"));
    LstComments->setColumnCount(2);
    LstComments->setHeaderHidden(true);
    LstComments->setRootIsDecorated(false);
    // The time column fits its icon and "hh:mm:ss" in the window's font.
    // Every line has an icon and "hh:mm:ss": the column is sized once for that, and the rows
    // are of one height, so a run of many thousand lines costs the same per line at its end
    // as at its start (measuring every row again for each line made long logs quadratic).
    LstComments->setUniformRowHeights(true);
    LstComments->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    LstComments->header()->resizeSection(0, TimeColumnWidth(*LstComments));
    LstComments->header()->setStretchLastSection(true);
    LblStep = MakeLabel(this, "LblStep", QStringLiteral("Avancement de l'étape"));
    PrgStep = MakeBar(this, "PrgStep", Qt::gray);
    LblTotal = MakeLabel(this, "LblTotal", QStringLiteral("Avancement global"));
    PrgMain = MakeBar(this, "PrgMain", QColor(0, 0, 128));

    BtnCancel = new QPushButton(QStringLiteral("Abandon"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnEnd = new QPushButton(QStringLiteral("Terminé"), this);
    BtnEnd->setObjectName(QStringLiteral("BtnEnd"));
    BtnEnd->setDefault(true);
    BtnEnd->hide();
    BtnClose = new QPushButton(QStringLiteral("Fermer"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->hide();
    BtnCancel->setAutoDefault(false);  // Return never cancels a run: "Abandon" takes a click or Escape
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmGenerate::Cancel);
    connect(BtnEnd, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, [this] { done(mrAbort); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(LblInformation, 0, 0, 1, 2);
    layout->addWidget(LstComments, 1, 0, 1, 2);
    layout->addWidget(LblStep, 2, 0, 1, 2);
    layout->addWidget(PrgStep, 3, 0, 1, 2);
    layout->addWidget(LblTotal, 4, 0, 1, 2);
    layout->addWidget(PrgMain, 5, 0, 1, 2);
    layout->addWidget(BtnCancel, 6, 1, Qt::AlignRight);  // the two buttons share one place
    layout->addWidget(BtnEnd, 6, 1, Qt::AlignRight);
    layout->addWidget(BtnClose, 6, 1, Qt::AlignRight);
    layout->setRowStretch(1, 1);

    restoreGeometry(GenerateSettings::Geometry.Read());

    m_timer.setInterval(100);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TFrmGenerate::Run);
}

void TFrmGenerate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window is shown again after being minimised, and the window system adds its own
    // show event: the run starts from the first one only.
    if (!m_started) {
        m_started = true;
        m_timer.start();
    }
}

void TFrmGenerate::Run()
{
    m_running = true;
    bool aborted = false;
    const bool ended = RunGuarded([&] {
        QString xml;
        try {
            xml = m_buildXml();
        } catch (const EAbort&) {
            aborted = true;  // the user chose not to run without the missing photos
            return;
        }
        try {
            m_generateCalled = true;
            m_plugin->Generate(xml);
        } catch (const EAbort&) {
            // Once closed by the user the window is gone: the box is what tells the run stopped.
            // A run that stopped by itself told why already; the window shows the rest.
            if (m_cancelAsked)
                Dialogs().MessageDlg(m_messages.JobCanceled, TMsgDlgType::Information, mbOK);
            else
                ShowStopped();
        }
    });
    m_running = false;
    if (aborted)
        done(mrAbort);
    // A run that ended on an error (every copy failed, say) is not "Terminé", even once its
    // bars reached the end.
    if (!ended)
        ShowStopped();
}

void TFrmGenerate::ShowStopped()
{
    LblStep->setText(m_messages.JobCanceled);
    BtnCancel->hide();
    BtnEnd->hide();
    BtnClose->show();
    BtnClose->setDefault(true);
    BtnClose->setFocus();
}

void TFrmGenerate::Cancel()
{
    // Called from the plug-in's own event pumping while Generate is on the stack: the plug-in
    // only raises its flag, and the modal loop closes once Generate has returned.
    m_cancelAsked = m_running;
    RunGuarded([this] { m_plugin->CancelGeneration(); });
    done(mrAbort);
}

void TFrmGenerate::reject()
{
    // The close box and Escape end here: a run still going is cancelled, not left to finish
    // behind a hidden window.
    if (m_running) {
        m_cancelAsked = true;
        RunGuarded([this] { m_plugin->CancelGeneration(); });
    }
    QDialog::reject();
}

void TFrmGenerate::done(int result)
{
    m_timer.stop();
    SaveGeometry();
    QDialog::done(result);
}

void TFrmGenerate::SaveGeometry() const
{
    GenerateSettings::Geometry.Write(saveGeometry());
}

void TFrmGenerate::ShowNewestLine()
{
    m_followPending = false;
    if (!m_newestLine)
        return;
    LstComments->setCurrentItem(m_newestLine);
    LstComments->scrollToItem(m_newestLine);
}

void TFrmGenerate::Information(const TInformationGenerate& info)
{
    const TProgressUpdate update = ProgressUpdate(info);
    if (!info.Text.isEmpty()) {
        static const QStyle::StandardPixmap Icons[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                                       QStyle::SP_MessageBoxCritical};
        auto* item = new QTreeWidgetItem(LstComments, {QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), info.Text});
        item->setIcon(0, style()->standardIcon(Icons[qMin<int>(info.Kind, 2)]));
        // The newest line is selected and shown once per turn of the event loop: a scroll lays
        // the whole list out again, which for each of many lines would cost more than the run.
        m_newestLine = item;
        if (!m_followPending) {
            m_followPending = true;
            QMetaObject::invokeMethod(this, &TFrmGenerate::ShowNewestLine, Qt::QueuedConnection);
        }
    }
    if (update.StepBar)
        PrgStep->setValue(*update.StepBar);
    if (update.MainBar)
        PrgMain->setValue(*update.MainBar);
    if (update.Finished) {
        BtnCancel->hide();
        BtnEnd->show();
        BtnEnd->setFocus();
    }
    if (update.LabelCount)
        LblStep->setText(FormatMessage(m_messages.RunStep + QStringLiteral(" %d / %d"),
                                       {QString::number(update.Current), QString::number(*update.LabelCount)}));
}
