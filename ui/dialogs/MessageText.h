#pragma once
// How a message is laid out in a box: a short text stands as it is; a long one (a summary line
// followed by a list: an undo's result, a plan's problems, a run's errors) shows its first line
// as the summary and the rest in a scrollable area, so that no box outgrows the screen.

#include <QString>

struct TMessageText {
    QString Summary;
    QString Details;  // empty: the text is short enough to stand in the box itself
};

// A text of more lines or characters than these goes to the details area.
constexpr int MaxInlineLines = 12;
constexpr int MaxInlineChars = 1200;

TMessageText SplitMessage(const QString& text);
