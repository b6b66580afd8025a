/*
 * Turns a node into what the tree shows of it: icon, font colour, background and hint text. The
 * answers draw on the node's own data, on the kept answers of TFileStates and on the plan given to
 * SetPlan. Without a plan, or without an outcome for the node, the lookups give neutral answers:
 * no mark, an empty caption, an empty hint. LinesOf builds the lines of both hints, which differ
 * in their separator alone.
 */
#include "app/treeview/NodeLook.h"
#include "app/tools/PhotoFacts.h"
#include "app/treeview/KindIcons.h"
#include "platform/media/MediaKinds.h"
#include "platform/regional/Pictures.h"
#include "ui/palette/PaletteTints.h"

#include <QApplication>
#include <QStyle>

// m_icons is indexed by TImage, so a new image kind needs its entry here and room in the array.
// The photo icon falls back to the style's file icon when the theme has none.
TNodeLook::TNodeLook(TProject& project, TFileStates& states) : m_project(project), m_states(states)
{
    QStyle* style = QApplication::style();
    m_icons[ImageProjectRoot] = style->standardIcon(QStyle::SP_DriveHDIcon);
    m_icons[ImageFolder] = style->standardIcon(QStyle::SP_DirIcon);
    m_icons[ImagePhoto] = QIcon::fromTheme(QStringLiteral("image-x-generic"), style->standardIcon(QStyle::SP_FileIcon));
    m_icons[ImageRaw] = KindIcon(TKindGlyph::Raw);
    m_icons[ImageVideo] = KindIcon(TKindGlyph::Video);
}

TNodeLook::TImage TNodeLook::ImageIndex(const TPhotoNode* node) const
{
    // Tested before the folder flag, so the root keeps its drive icon even when it is a folder
    // too.
    if (node == m_project.ProjectRoot())
        return ImageProjectRoot;
    if (node->Data.IsFolder)
        return ImageFolder;
    const TMediaFormat* format = MediaFormatOf(node->Data.FileName);
    if (format && format->Kind == TMediaKind::Raw)
        return ImageRaw;
    if (format && format->Kind == TMediaKind::Video)
        return ImageVideo;
    return ImagePhoto;
}

QIcon TNodeLook::Icon(const TPhotoNode* node) const { return m_icons[ImageIndex(node)]; }

QColor TNodeLook::FontColour(const TPhotoNode* node) const
{
    if (node->Data.IsFolder)
        return Navy();
    // Tested from left to right: a name that is no image is red at once, without asking
    // TFileStates, which may have to look at the disk.
    if (!IsImageFile(node->Data.FileName) || m_states.IsMissing(node) || Mark(node) == TNodeMark::Refused)
        return Red();
    return {};
}

TNodeMark TNodeLook::Mark(const TPhotoNode* node) const
{
    const TNodeOutcome* outcome = m_plan ? m_plan->OutcomeOf(node) : nullptr;
    return outcome ? outcome->Mark : TNodeMark::None;
}

QColor TNodeLook::Background(const TPhotoNode* node, const QPalette& palette) const
{
    switch (Mark(node)) {
    case TNodeMark::Refused:
        return RefusedPalette(palette).color(QPalette::Base);
    case TNodeMark::Warning:
        return WarnedPalette(palette).color(QPalette::Base);
    case TNodeMark::None:
        break;
    }
    return {};
}

QString TNodeLook::PlannedCaption(const TPhotoNode* node) const
{
    const TNodeOutcome* outcome = m_plan ? m_plan->OutcomeOf(node) : nullptr;
    return outcome ? outcome->Caption : QString();
}

QString TNodeLook::PlanHint(const TPhotoNode* node) const
{
    const TNodeOutcome* outcome = m_plan ? m_plan->OutcomeOf(node) : nullptr;
    return outcome ? outcome->Hint : QString();
}

QString TNodeLook::DateLine(const TPhotoNode* node) const
{
    const TPhotoTime taken = GetPhotoTime(node->Data.FileName);
    if (taken.source == TDateSource::None)
        return {};  // a missing file has no date to tell
    const TMainMessages& messages = m_project.Messages();
    // The clock correction is applied before formatting, so the hint shows the corrected time,
    // while the source text tells where the date was read.
    return FormatMessage(messages.DateHint,
                         {FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                         m_project.ClockCorrections().Apply(taken.date, node->Data.FileName),
                                         m_project.Regional()),
                          messages.DateSourceText(taken.source)});
}

QString TNodeLook::FolderLine(const TPhotoNode* node) const
{
    // Photos and folders are counted apart: a folder of folders holds no file of its own.
    const int children = node->ChildCount();
    int folders = 0;
    for (int i = 0; i < children; ++i)
        folders += node->Child(i)->Data.IsFolder ? 1 : 0;
    const int files = children - folders;
    const TMainMessages& messages = m_project.Messages();
    // Zero takes the singular text as one does, so an empty folder is worded with OneFile and the
    // number 0.
    const auto count = [](const QString& one, const QString& many, int n) { return FormatMessage(n <= 1 ? one : many, {QString::number(n)}); };
    if (folders == 0)
        return node->Data.FileName + QLatin1Char(' ') + count(messages.OneFile, messages.NbFiles, files);
    // With 5 children of which 2 are folders, files is 3 and both parts are joined by a comma;
    // with folders alone the file part is left out.
    QStringList parts;
    if (files > 0)
        parts << count(messages.FolderOneFile, messages.FolderFiles, files);
    parts << count(messages.FolderOneFolder, messages.FolderFolders, folders);
    return node->Data.FileName + QLatin1Char(' ') + FormatMessage(messages.FolderContent, {parts.join(QStringLiteral(", "))});
}

QString TNodeLook::LinesOf(const TPhotoNode* node, QStringView separator) const
{
    QStringList lines{node->Data.IsFolder ? FolderLine(node) : node->Data.FileName};
    if (const QString date = node->Data.IsFolder ? QString() : DateLine(node); !date.isEmpty())
        lines << date;
    // The problems come one a line; splitting them puts the separator between them too, so the
    // status bar's text gets no line break from them.
    if (const QString problems = PlanHint(node); !problems.isEmpty())
        lines << problems.split(QLatin1Char('\n'));
    return lines.join(separator);
}

QString TNodeLook::StatusHint(const TPhotoNode* node) const { return LinesOf(node, u"  "); }

QString TNodeLook::Hint(const TPhotoNode* node) const { return LinesOf(node, u"\n"); }
