#pragma once
// The cameras of a project with their photo counts and clock offsets, as the clock dialog
// shows and edits them; the project's corrections change only when the edits are applied.

#include "app/project/PhotoTree.h"
#include "platform/clock/CameraId.h"
#include "platform/clock/ClockCorrections.h"

#include <functional>

struct TCameraClock {
    TCameraId Camera;
    int Photos = 0;
    qint64 Offset = 0;  // seconds
};

class TCameraClocks {
public:
    using TCameraReader = std::function<TCameraId(const QString& path)>;
    // The cameras of the tree's photos in the order they first appear, with the offsets the
    // corrections give them now; photos that name no camera are left out (nothing to correct).
    TCameraClocks(const TPhotoTree& tree, const TClockCorrections& corrections, const TCameraReader& read = ReadCameraId);

    const QList<TCameraClock>& Cameras() const { return m_cameras; }
    // The camera's place in the list; -1 when it is not there.
    int IndexOf(const TCameraId& camera) const;
    void SetOffset(int index, qint64 offset);
    // The sync shot: sets Camera's offset so that a date its clock gave as Shown reads as
    // Truly (whole seconds). Answers the camera's place, -1 (nothing changed) when it is not
    // listed or a date is missing.
    int Synchronise(const TCameraId& camera, TDateTime shown, TDateTime truly);
    // Corrections with every listed camera's offset set (a zero offset without a zone removes
    // its entry; a camera's zone is kept); the other entries stay.
    TClockCorrections Applied(TClockCorrections corrections) const;

private:
    QList<TCameraClock> m_cameras;
};
