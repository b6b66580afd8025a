/*
 * Carries values between the mapped controls and lists of name=value lines, and keeps a status
 * line per name beside them. SetValues fills the controls through LoadValues and then sets the
 * statuses afresh; GetValues reads the controls through SaveValues and drops the names still
 * marked S. In between, a change signal connected by WatchControl reaches ValueChanged, which
 * looks up the name in the mapping, then ValueChangedFor, which tells the host and marks the name
 * M. m_loading silences that path while the controls are being filled.
 */
#include "pluginbase/FormValue.h"
#include "pluginbase/PluginMarrowbyModele.h"
#include "pluginbase/PropertyStorage.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/values/ValuesList.h"
#include "pluginapi/PluginErrors.h"
#include "pluginapi/PluginEvents.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>

namespace {
const QString Normal = QStringLiteral("N");
const QString Differs = QStringLiteral("S");
const QString Modified = QStringLiteral("M");
}

TFormValue::TFormValue(QWidget* parent) : QWidget(parent) {}

void TFormValue::SetPlugin(TPluginMarrowbyModele* plugin) { m_plugin = plugin; }

TPluginMarrowbyModele* TFormValue::Plugin() const { return m_plugin; }

QString TFormValue::Status(const QString& name) const { return ValuesList::Value(m_status, name); }

void TFormValue::SetStatus(const QString& name, const QString& status)
{
    // Replacing the line in place keeps a second mark of the same name from piling up behind the
    // first.
    const int i = ValuesList::IndexOfName(m_status, name);
    if (i >= 0)
        m_status[i] = name + QLatin1Char('=') + status;
    else
        m_status.append(name + QLatin1Char('=') + status);
}

void TFormValue::SetValues(const QString& filePath, const QStringList& values)
{
    // Filling a spin box, slider or memo emits the same signals as a user's edit, so the flag must
    // be up before LoadValues. The guard lowers it even when LoadValues throws; otherwise later
    // edits would be ignored.
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    m_filePath = filePath.trimmed();
    LoadValues(values);
    // Marks left by the previous selection go here: a line whose value is the differing marker
    // becomes name=S, any other becomes name=N.
    m_status.clear();
    for (const QString& line : values)
        m_status.append(ValuesList::NameOf(line) + QLatin1Char('=') +
                        (ValuesList::ValueOf(line) == ValuesList::DifferingMarker ? Differs : Normal));
}

QStringList TFormValue::GetValues()
{
    QStringList all;
    SaveValues(all);
    QStringList result;
    // Only S is held back. N and M pass, and so does a mapped name that has no status yet.
    for (const QString& line : all)
        if (Status(ValuesList::NameOf(line)) != Differs)
            result.append(line);
    return result;
}

QString TFormValue::GetDefaultValues(bool isFolder, const QString& filePath)
{
    QStringList defaults;
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    // The answer is built from this list, not read back from the controls, and m_status stays as
    // it was.
    FillDefaults(defaults, isFolder, filePath);
    LoadValues(defaults);
    return ValuesList::ToText(defaults);
}

void TFormValue::ValueChanged(QObject* sender)
{
    if (m_loading)
        return;
    // The "=" and "." pin the whole component name, and both sides are upper-cased: a control
    // named edName gives "=EDNAME.", which matches "Title=edName.Text" but not
    // "Title=edName2.Text". The first matching line wins.
    const QString pattern = QLatin1Char('=') + (sender ? sender->objectName() : QString()).toUpper() + QLatin1Char('.');
    QString name;
    for (const QString& line : std::as_const(m_mapping)) {
        if (line.toUpper().contains(pattern)) {
            name = ValuesList::NameOf(line);
            break;
        }
    }
    ValueChangedFor(name);
}

void TFormValue::ValueChangedFor(const QString& name)
{
    if (m_loading)
        return;
    if (QObject* host = HostWindow()) {
        TPluginEvent event(WM_PLUGINVALUECHANGED);
        QCoreApplication::sendEvent(host, &event);
    }
    // Only S asks. A Yes turns it into M, so further edits of this name pass without a question
    // until SetValues runs again; a No throws before SetStatus, which leaves the S for GetValues
    // to drop.
    if (Status(name) == Differs &&
        Dialogs().MessageDlg(m_plugin ? m_plugin->Variables().Text(ApplyToSelectionKey) : ApplyToSelectionDefault,
                             TMsgDlgType::Warning, mbYes | mbNo) != mrYes)
        throw EAbort();
    SetStatus(name, Modified);
}

void TFormValue::MarkModified(const QString& name) { SetStatus(name, Modified); }

void TFormValue::FitToPanel(int, int) {}

void TFormValue::LoadValues(const QStringList& values) { PropertyStorage::Load(this, m_mapping, values, m_regional); }

void TFormValue::SaveValues(QStringList& values) { PropertyStorage::Save(this, m_mapping, values); }

void TFormValue::FillDefaults(QStringList&, bool, const QString&) {}

bool TFormValue::RenderPreview(QImage&, const QString&, bool, bool, const TPhotoNode*, quint8) { return false; }

QObject* TFormValue::HostWindow() const { return m_plugin ? m_plugin->HostMainWindow() : nullptr; }

void TFormValue::WatchControl(QWidget* control)
{
    // Exceptions must not cross Qt's signal dispatch: the silent abort of a refused change
    // ends the change here.
    const auto changed = [this, control] {
        try {
            ValueChanged(control);
        } catch (const EAbort&) {
        }
    };
    // The lambda holds the group, not the clicked button, so the mapping line must name the group
    // box. Only radio buttons directly inside it are connected.
    if (auto* group = qobject_cast<QGroupBox*>(control); group && !group->isCheckable()) {
        for (QRadioButton* button : group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
            connect(button, &QAbstractButton::clicked, this, changed);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::clicked, this, changed);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // activated, like clicked and textEdited, fires for the user's actions only, not when code
        // sets the control.
        connect(combo, &QComboBox::activated, this, changed);
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, changed);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        connect(edit, &QLineEdit::textEdited, this, changed);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        // valueChanged also fires when code sets the value; during a load only m_loading keeps
        // that from counting as an edit.
        connect(spin, &QSpinBox::valueChanged, this, changed);
    } else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(control)) {
        connect(doubleSpin, &QDoubleSpinBox::valueChanged, this, changed);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        connect(slider, &QAbstractSlider::valueChanged, this, changed);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        connect(list, &QListWidget::currentRowChanged, this, changed);
    }
}
