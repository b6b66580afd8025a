#pragma once
// Small routines that every plug-in uses.

#include <QString>

class QObject;
class TXmlElement;

// Sends one progress report (WM_PLUGININFORMATION) to the host's main window and returns once
// the host has handled it. -1 in a number leaves it unchanged; an empty text adds no line.
void ReportProgress(QObject* hostMainWindow, const QString& text, quint8 kind, int step, int stepCount, int percent);

// Adds one attribute per line of a values text (name=value), in line order.
void WriteValuesAsAttributes(TXmlElement& element, const QString& valuesText);

// A "Menu" attribute read as a Boolean: "-1" or any non-zero number and "True" are true,
// "0" and "False" false; a missing or unreadable text answers MissingValue.
bool ReadMenuFlag(const QString& text, bool missingValue);
