#pragma once
// Every setting of the main window, declared once with its key and default (QSettings of
// organisation and application "MarrowbyTools"). The recent projects belong to the document
// (app/document); the generation window keeps its own group "Generate".

#include <QSettings>
#include <QVariant>

struct TWindowSetting {
    QString Key;
    QVariant Default;  // invalid: nothing to restore

    QVariant Read() const { return QSettings().value(Key, Default); }
    void Write(const QVariant& value) const { QSettings().setValue(Key, value); }
};

namespace WindowSettings {
inline const TWindowSetting Geometry{QStringLiteral("FrmPrincipal/Geometry"), {}};
inline const TWindowSetting State{QStringLiteral("FrmPrincipal/State"), {}};
// The panel sizes of the window's design until the user moves a splitter.
inline const TWindowSetting FichierHeight{QStringLiteral("FrmPrincipal/PnlFichier.Height"), 233};
inline const TWindowSetting PhotosWidth{QStringLiteral("FrmPrincipal/LstPhotos.Width"), 300};
inline const TWindowSetting PreviewWidth{QStringLiteral("FrmPrincipal/PnlPreview.Width"), 185};
} // namespace WindowSettings
