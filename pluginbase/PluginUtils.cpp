#include "pluginbase/PluginUtils.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/XmlElement.h"
#include "pluginapi/PluginEvents.h"

#include <QCoreApplication>

void ReportProgress(QObject* hostMainWindow, const QString& text, quint8 kind, int step, int stepCount, int percent)
{
    if (!hostMainWindow)
        return;
    TInformationGenerate information;
    information.Text = text;
    information.Kind = kind;
    information.Step = step;
    information.StepCount = stepCount;
    information.Percent = percent;
    TPluginEvent event(WM_PLUGININFORMATION, &information);
    QCoreApplication::sendEvent(hostMainWindow, &event);
}

void WriteValuesAsAttributes(TXmlElement& element, const QString& valuesText)
{
    for (const QString& line : ValuesList::FromText(valuesText))
        element.AddAttribute(ValuesList::NameOf(line), ValuesList::ValueOf(line));
}

bool ReadMenuFlag(const QString& text, bool missingValue)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const long long number = t.toLongLong(&ok);
    return ok ? number != 0 : missingValue;
}
