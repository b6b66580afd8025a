#pragma once
// How a dry-run plan reads: one line per file or folder ("source → target"), one line per
// problem, the same JSON for scripts, and the summary the review dialog's check shows.

#include "app/i18n/MainMessages.h"
#include "pluginapi/GenerationControl.h"

#include <QJsonDocument>
#include <QStringList>

// Folders end with "/"; the project root (no source of its own) is named RootName; a photo's
// companions follow it, indented ("    + source → target").
QStringList PlanLines(const TGenerationPlan& plan, const QString& rootName);
// "word : text: path; path" (the catalogue's word for the problem's code), with the catalogue's
// mark on a problem that stops the run.
QStringList ProblemLines(const TGenerationPlan& plan, const TMainMessages& messages);
// {"plan": [{"source", "target", "folder"[, "date", "dateSource"][, "companions": [{"source", "target"}...]]}...],
//  "problems": [{"code", "text", "paths", "stops"}...]}; a photo's date taken (local ISO 8601, none for a
// missing file) and its source's short word, as DATESOURCE gives it.
QJsonDocument PlanJson(const TGenerationPlan& plan);
