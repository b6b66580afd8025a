/*
 * Lets the user pick a plug-in and edit its project form, either to start a project or, in
 * generate mode, to confirm a run of the current plug-in. Each showing refills the list and
 * selects its first row; that selection drives the rest, embedding the form in the panel and
 * fitting it. The mode therefore has to be set before the dialog is shown. The work goes through
 * hooks in m_host, and calls into plug-ins run inside the command guard.
 */
#include "app/pluginhost/windows/FrmNewProject.h"
#include "app/pluginhost/CommandGuard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QSize IconSize(65, 60);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The plug-in's picture cut to the icon size, on a blank 32-bit image.
QIcon PluginIcon(ITesseraPlugIn* plugin)
{
    QImage scratch(IconSize, QImage::Format_ARGB32);
    scratch.fill(Qt::white);
    const QImage bitmap = plugin->GetBitmap();
    if (!bitmap.isNull()) {
        QPainter painter(&scratch);
        // Cropped from the top left, not scaled: a 100x80 picture loses its right 35 and bottom 20
        // pixels, and a 32x32 one leaves white around it.
        painter.drawImage(QPoint(0, 0), bitmap, QRect(QPoint(0, 0), IconSize));
    }
    return QIcon(QPixmap::fromImage(scratch));
}

ITesseraPlugIn* ItemPlugin(const QListWidgetItem* item)
{
    // The pointer travels as an integer in UserRole; an item without that data yields 0, hence
    // nullptr.
    return item ? reinterpret_cast<ITesseraPlugIn*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

namespace {
const QSize DialogSize(645, 384);
}  // namespace

TFrmNewProject::TFrmNewProject(THost host, QWidget* parent) : QDialog(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("FrmNewProject"));
    setWindowTitle(QStringLiteral("Nouveau Projet"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(DialogSize);

    LstProjets = new QListWidget(this);
    LstProjets->setObjectName(QStringLiteral("LstProjets"));
    LstProjets->setViewMode(QListView::IconMode);
    LstProjets->setIconSize(IconSize);
    LstProjets->setMovement(QListView::Static);
    LstProjets->setFlow(QListView::TopToBottom);
    LstProjets->setWrapping(false);
    LstProjets->setWordWrap(true);
    LstProjets->setFixedWidth(129);
    LstProjets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(LstProjets, &QListWidget::itemSelectionChanged, this, &TFrmNewProject::SelectionChanged);

    PnlOption = new TFormPanel(QStringLiteral("PnlOption"), this);
    // Panel resizes reach the selected plug-in through this hook, including those caused by the
    // dialog growing for a larger form.
    PnlOption->OnFit = [this](int w, int h) { FitProjectForm(w, h); };

    BtnNew = MakeButton(this, "BtnNew", QStringLiteral("Nouveau"));
    BtnGenerate = MakeButton(this, "BtnGenerate", QStringLiteral("Execute"));
    BtnCancel = MakeButton(this, "BtnCancel", QStringLiteral("Annuler"));
    BtnOpen = MakeButton(this, "BtnOpen", QStringLiteral("&Ouvrir..."));
    BtnCheck = MakeButton(this, "BtnCheck", QStringLiteral("Vérifier"));
    BtnCheck->setAutoDefault(false);
    BtnCheck->hide();
    connect(BtnNew, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnGenerate, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnOpen, &QPushButton::clicked, this, &TFrmNewProject::OpenClicked);
    connect(BtnCheck, &QPushButton::clicked, this, [this] {
        if (m_host.CheckRun)
            RunGuarded(m_host.CheckRun);
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnNew);
    buttons->addWidget(BtnGenerate);  // same place as BtnNew: only one of them is visible
    buttons->addWidget(BtnCheck);
    buttons->addWidget(BtnCancel);
    buttons->addStretch();
    buttons->addWidget(BtnOpen);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(LstProjets);
    layout->addWidget(PnlOption, 1);
    layout->addLayout(buttons);
}

void TFrmNewProject::SetGenerateMode(bool generateMode, ITesseraPlugIn* current, const QString& generateTitle)
{
    // Saved only on entering generate mode: a second call with true would otherwise store the
    // generate title as the one to restore.
    if (generateMode && !m_generateMode)
        m_newTitle = windowTitle();
    if (generateMode && !generateTitle.isEmpty())
        setWindowTitle(generateTitle);
    else if (!generateMode && m_generateMode)
        setWindowTitle(m_newTitle);
    m_generateMode = generateMode;
    m_current = current;
}

ITesseraPlugIn* TFrmNewProject::SelectedPlugin() const
{
    // List items carry no pointer in generate mode, so the answer comes from m_current, whatever
    // is selected.
    if (m_generateMode)
        return m_current;
    const QList<QListWidgetItem*> selected = LstProjets->selectedItems();
    return selected.isEmpty() ? nullptr : ItemPlugin(selected.first());
}

void TFrmNewProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RunGuarded([this] { FillList(); });
}

void TFrmNewProject::FillList()
{
    LstProjets->clear();
    // A null m_current still makes a list of one entry; the loop skips it and the list stays
    // empty.
    const QList<ITesseraPlugIn*> plugins =
        m_generateMode ? QList<ITesseraPlugIn*>{m_current} : (m_host.Plugins ? m_host.Plugins() : QList<ITesseraPlugIn*>{});
    for (ITesseraPlugIn* plugin : plugins) {
        if (!plugin)
            continue;
        // A plug-in not bound yet names itself in the language only once it has loaded it.
        if (m_host.LoadPluginLanguage && !m_named.contains(plugin)) {
            // Marked before the call, so this loop loads a plug-in's language at most once per
            // dialog, however often the list is refilled.
            m_named.insert(plugin);
            m_host.LoadPluginLanguage(plugin);
        }
        auto* item = new QListWidgetItem(PluginIcon(plugin), plugin->GetPluginName(), LstProjets);
        if (!m_generateMode)
            item->setData(Qt::UserRole, QVariant::fromValue(quintptr(plugin)));
    }
    BtnGenerate->setVisible(m_generateMode);
    BtnNew->setVisible(!m_generateMode);
    BtnOpen->setVisible(!m_generateMode);
    // Needs both hooks and the host's consent for this plug-in; CanCheckRun is asked last, once
    // m_current is known not to be null.
    BtnCheck->setVisible(m_generateMode && m_current && m_host.CanCheckRun && m_host.CheckRun
                         && m_host.CanCheckRun(m_current));
    // Stays disabled when the list ends up empty; otherwise selecting the first row below enables
    // it again through SelectionChanged.
    BtnNew->setEnabled(false);
    // Return presses the visible one of the two buttons that share a place.
    (m_generateMode ? BtnGenerate : BtnNew)->setDefault(true);
    if (LstProjets->count() > 0)
        LstProjets->setCurrentRow(0);  // runs the selection handler
    LstProjets->setFocus();  // not a button: Return goes to the default one
}

void TFrmNewProject::SelectionChanged()
{
    RunGuarded([this] {
        const bool selected = !LstProjets->selectedItems().isEmpty();
        BtnNew->setEnabled(selected);
        ITesseraPlugIn* plugin = SelectedPlugin();
        if (selected && plugin) {
            ShowProjectForm(plugin);
            // Skipped in generate mode, where the reset would wipe the settings of the project
            // about to run.
            if (!m_generateMode)
                plugin->GetDefaultProjectValues();  // resets the project form to its defaults
        }
        FitProjectForm(PnlOption->width(), PnlOption->height());
    });
}

void TFrmNewProject::ShowProjectForm(ITesseraPlugIn* plugin)
{
    // Selecting the same plug-in again leaves its form in place.
    if (!plugin || plugin == m_shownPlugin)
        return;
    PnlOption->EmbedForm(plugin->GetProjectForm());
    if (m_host.LoadPluginLanguage)
        m_host.LoadPluginLanguage(plugin);
    // Set last: if embedding or the language load throws, the next selection of this plug-in tries
    // again.
    m_shownPlugin = plugin;
    // The dialog keeps its size unless a form needs more room than it has.
    setFixedSize(DialogSize.expandedTo(layout()->minimumSize()));
}

void TFrmNewProject::FitProjectForm(int width, int height)
{
    // Has its own guard because a panel resize can call it outside SelectionChanged; with nothing
    // selected it does nothing.
    if (ITesseraPlugIn* plugin = SelectedPlugin())
        RunGuarded([&] { plugin->FitProjectForm(width, height); });
}

void TFrmNewProject::OpenClicked()
{
    // A picked file (opened or refused with a message) ends the dialog with Cancel, so New
    // does nothing more; a cancelled file dialog leaves it open.
    bool picked = true;
    // picked starts true, so an OpenProject that throws still closes the dialog, as does a missing
    // hook; only a false return keeps it open.
    RunGuarded([&] { picked = !m_host.OpenProject || m_host.OpenProject(); });
    if (picked)
        reject();
}
