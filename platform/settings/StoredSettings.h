#pragma once
// Every stored setting of both deliverables, each declared once with its key, type and
// default. Keys and value forms are those the program has always written, so a settings file
// of an earlier version reads the same. The main window and its parts keep theirs at the top
// (the group FrmPrincipal, the two recent lists, the language); the generation window has the
// group Generate; the sort and classify dialogs share the group Sort, one value per stored
// control property (Control_Property); the rename plug-in has the group Ren.

#include "platform/settings/Setting.h"

#include <QByteArray>
#include <QStringList>

namespace MainWindowSettings {
inline const TSetting<QByteArray> Geometry{QStringLiteral("FrmPrincipal/Geometry")};
inline const TSetting<QByteArray> State{QStringLiteral("FrmPrincipal/State")};
// The panel sizes of the window's design until the user moves a splitter.
inline const TSetting<int> FichierHeight{QStringLiteral("FrmPrincipal/PnlFichier.Height"), 233};
inline const TSetting<int> PhotosWidth{QStringLiteral("FrmPrincipal/LstPhotos.Width"), 300};
inline const TSetting<int> PreviewWidth{QStringLiteral("FrmPrincipal/PnlPreview.Width"), 185};
// The file list's view: the object name of the view menu's checked item.
inline const TSetting<QString> FileListView{QStringLiteral("FrmPrincipal/MnuThumbnails"),
                                            QStringLiteral("MnuThumbnails80x80")};
// The explorer's current folder (empty: none yet) and the details view's header state.
inline const TSetting<QString> ExplorerFolder{QStringLiteral("FrmPrincipal/Explorer.Folder")};
inline const TSetting<QByteArray> ExplorerColumns{QStringLiteral("FrmPrincipal/Explorer.Columns")};
// Newest first.
inline const TSetting<QStringList> RecentProjects{QStringLiteral("MruManager/Files")};
inline const TSetting<QStringList> RecentFolders{QStringLiteral("JvMRUManager1/Folders")};
// The language file's name without its extension; empty: none chosen yet.
inline const TSetting<QString> Language{QStringLiteral("language")};
} // namespace MainWindowSettings

namespace GenerateSettings {
inline const TSetting<QByteArray> Geometry{QStringLiteral("Generate/Geometry")};
} // namespace GenerateSettings

// The defaults are the dialogs' states as built.
namespace SortSettings {
inline const TSetting<int> Criteria{QStringLiteral("Sort/CmbCriteria_ItemIndex"), 1};  // "Digitalized Date"
inline const TSetting<bool> Recursive{QStringLiteral("Sort/ChkRecursif_Checked"), false};
inline const TSetting<bool> SortDirectories{QStringLiteral("Sort/ChkSortDirectory_Checked"), false};
inline const TSetting<bool> Descending{QStringLiteral("Sort/BtrDescending_Checked"), false};
inline const TSetting<bool> Ascending{QStringLiteral("Sort/BtrAscending_Checked"), true};
} // namespace SortSettings

namespace ClassifySettings {
inline const TSetting<bool> BreakExistingDirectory{QStringLiteral("Sort/ChkBreakExistingDirectory_Checked"), false};
inline const TSetting<int> ElapsedHours{QStringLiteral("Sort/EdtClassifyBetween_Value"), 24};
inline const TSetting<int> Period{QStringLiteral("Sort/CmbClassifyBy_ItemIndex"), 1};  // "Day"
inline const TSetting<bool> ByPeriod{QStringLiteral("Sort/BtrClassifyBy_Checked"), true};
inline const TSetting<bool> ByElapsedTime{QStringLiteral("Sort/BtrClassifyByEmptyTime_Checked"), false};
} // namespace ClassifySettings

// The rename plug-in's choices, written whole when its project form goes; a form finding no
// group keeps its initial state.
namespace RenameSettings {
inline const QString Group = QStringLiteral("Ren");
inline const TSetting<QString> CopyDirectory{Group + QStringLiteral("/CopyDirectory")};
inline const TSetting<QString> Action{Group + QStringLiteral("/Action"), QStringLiteral("Copy")};  // Copy, Move, Rename
// Stop, ApplyNewFormula, Ignore, Replace
inline const TSetting<QString> ConflictFile{Group + QStringLiteral("/ConflictFile"), QStringLiteral("Stop")};
inline const TSetting<QString> ConflictFormula{Group + QStringLiteral("/ConflictFormula")};
// New names keep to a Windows disk's rules; what replaces a character such a disk refuses.
inline const TSetting<bool> WindowsNames{Group + QStringLiteral("/WindowsNames"), false};
inline const TSetting<QString> NameReplacement{Group + QStringLiteral("/NameReplacement"), QStringLiteral("_")};
// Copies read back from the disk and compared; photos already at the target not copied again.
inline const TSetting<bool> VerifyCopies{Group + QStringLiteral("/VerifyCopies"), true};
inline const TSetting<bool> SkipIdentical{Group + QStringLiteral("/SkipIdentical"), false};
// A copy run's second target folder (a backup disk); empty: none.
inline const TSetting<QString> SecondDirectory{Group + QStringLiteral("/SecondDirectory")};
} // namespace RenameSettings
