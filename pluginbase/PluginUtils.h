#pragma once
// Small routines that every plug-in uses. Values-as-attributes and the Boolean reading of
// "Menu" are shared with the program: Xml::WriteValuesAsAttributes, ValuesList::ReadBoolean.

#include <QString>

class QObject;

// Sends one progress report (WM_PLUGININFORMATION) to the host's main window and returns once
// the host has handled it. -1 in a number leaves it unchanged; an empty text adds no line.
void ReportProgress(QObject* hostMainWindow, const QString& text, quint8 kind, int step, int stepCount, int percent);
