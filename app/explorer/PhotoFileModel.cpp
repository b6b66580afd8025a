/*
 * Adds the date-taken column behind the file-system model's own and leaves the other columns to
 * the base class. Dates are read on demand in data(), which keeps them in m_known by path.
 */
#include "app/explorer/PhotoFileModel.h"
#include "app/i18n/MainMessages.h"
#include "app/tools/PhotoFacts.h"
#include "platform/regional/Pictures.h"
#include "platform/media/MediaKinds.h"
#include "platform/regional/RegionalSettings.h"

#include <QDateTime>

TPhotoFileModel::TPhotoFileModel(const TMainMessages& messages, QObject* parent)
    : TExplorerFileModel(parent), m_messages(messages)
{
}

int TPhotoFileModel::columnCount(const QModelIndex& parent) const
{
    // The new column's index equals the base count: with columns 0 to 3 below, it is 4 and the
    // total 5.
    return QFileSystemModel::columnCount(parent) + 1;
}

QVariant TPhotoFileModel::data(const QModelIndex& index, int role) const
{
    if (index.column() != DateTakenColumn())
        return TExplorerFileModel::data(index, role);
    if (role != Qt::DisplayRole || isDir(index))
        return {};
    const QString path = filePath(index);
    if (!IsPhotoFile(path))
        return {};
    const qint64 mtime = lastModified(index).toMSecsSinceEpoch();
    auto known = m_known.find(path);
    // A changed file time replaces the entry. Photos without a date are kept too, so they are not
    // read again at each repaint.
    if (known == m_known.end() || known->MTime != mtime)
        known = m_known.insert(path, {mtime, GetPhotoTime(path)});
    if (known->Taken.source == TDateSource::None)
        return {};
    // Read once and shared by all rows until the program ends.
    static const RegionalSettings regional = RegionalSettings::System();
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), known->Taken.date, regional) + QStringLiteral(" (")
           + m_messages.DateSourceText(known->Taken.source) + QLatin1Char(')');
}

QVariant TPhotoFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == DateTakenColumn() && role == Qt::DisplayRole)
        return m_messages.ExplorerDateTaken;
    return TExplorerFileModel::headerData(section, orientation, role);
}
