#pragma once
// The file list's file-system model with one more column: a photo's date taken and where that
// date came from, as the project tree's hint says it. A photo's date is read when its row is
// first shown and kept until its file changes.

#include "app/explorer/ThumbnailModel.h"
#include "platform/phototime/PhotoTime.h"

#include <QHash>

class TMainMessages;

class TPhotoFileModel : public TExplorerFileModel {
public:
    TPhotoFileModel(const TMainMessages& messages, QObject* parent = nullptr);

    // The column after the file-system model's own (name, size, type, date modified).
    int DateTakenColumn() const { return QFileSystemModel::columnCount(); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TKnown {
        qint64 MTime = 0;  // the file's time the date was read at
        TPhotoTime Taken;
    };
    const TMainMessages& m_messages;
    mutable QHash<QString, TKnown> m_known;
};
