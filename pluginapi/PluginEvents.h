#pragma once
// Messages that a plug-in sends synchronously to the host's main window
// (QCoreApplication::sendEvent): the host has handled each one before the call returns.

#include <QEvent>
#include <QString>

enum TPluginMessage : int {
    WM_PLUGINVALUECHANGED = 2025,     // a control of the values form changed
    WM_PLUGINREFRESHPREVIEW = 2026,   // the preview must be reloaded
    WM_PLUGININFORMATION = 2027,      // progress or log line during Generate
    WM_PLUGINLIMITSCHANGED = 2028,    // the size limits changed
    WM_PLUGINCAPTIONSCHANGED = 2029   // node captions must be recomputed
};

// One progress report of a generation run. -1 in a number means "unchanged".
struct TInformationGenerate {
    QString Text;        // one log line; empty = add no line
    quint8 Kind = 0;     // 0 information, 1 warning, 2 error
    qint32 Step = -1;    // current step, counted from 1
    qint32 StepCount = -1;
    qint32 Percent = -1; // progress within the step, 0 to 100
};

// The event carrying a plug-in message. For WM_PLUGININFORMATION, Information points at the
// sender's record, valid during the call only: the host copies what it needs.
class TPluginEvent : public QEvent {
public:
    explicit TPluginEvent(TPluginMessage message, const TInformationGenerate* information = nullptr)
        : QEvent(static_cast<QEvent::Type>(message)), Information(information) {}
    TPluginMessage Message() const { return static_cast<TPluginMessage>(type()); }
    const TInformationGenerate* Information;
};
