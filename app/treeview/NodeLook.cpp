#include "app/treeview/NodeLook.h"
#include "app/tools/PhotoFacts.h"
#include "app/treeview/KindIcons.h"
#include "platform/media/MediaKinds.h"
#include "platform/regional/Pictures.h"

#include <QApplication>
#include <QStyle>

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
    if (!IsImageFile(node->Data.FileName) || m_states.IsMissing(node))
        return Red();
    return {};
}

QString TNodeLook::StatusHint(const TPhotoNode* node) const
{
    if (!node->Data.IsFolder)
        return node->Data.FileName;
    const int children = node->ChildCount();
    const TMainMessages& messages = m_project.Messages();
    return node->Data.FileName + QLatin1Char(' ') +
           FormatMessage(children <= 1 ? messages.OneFile : messages.NbFiles, {QString::number(children)});
}

QString TNodeLook::Hint(const TPhotoNode* node) const
{
    if (node->Data.IsFolder)
        return StatusHint(node);
    // A photo without a date (a missing file) shows none rather than the zero date.
    const TDateTime taken = m_project.ClockCorrections.Apply(GetPhotoDate(node->Data.FileName), node->Data.FileName);
    const QString date =
        taken == 0 ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), taken, m_project.Regional());
    return node->Data.FileName + QStringLiteral("\nDate:") + date;
}
