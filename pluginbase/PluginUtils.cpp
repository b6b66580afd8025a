/*
 * Packs one progress report into a plug-in event and delivers it to the host window; without a
 * window nothing is sent.
 */
#include "pluginbase/PluginUtils.h"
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
    // The event carries the address of a local, which holds because sendEvent delivers before it
    // returns.
    TPluginEvent event(WM_PLUGININFORMATION, &information);
    QCoreApplication::sendEvent(hostMainWindow, &event);
}
