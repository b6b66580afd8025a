/*
 * Collects the cameras of a tree's photos, lets their offsets be edited in a list of its own, and
 * merges them into a set of corrections. The setters touch only m_cameras. Applied works on a copy
 * and returns it, so nothing reaches the project until the caller stores that result.
 */
#include "app/clock/CameraClocks.h"

#include <cmath>

TCameraClocks::TCameraClocks(const TPhotoTree& tree, const TClockCorrections& corrections, const TCameraReader& read)
{
    tree.ForEach([&](TPhotoNode* node) {
        if (node->Data.IsFolder)
            return true;
        const TCameraId camera = read(node->Data.FileName);
        if (camera.IsEmpty())
            return true;
        const int index = IndexOf(camera);
        if (index >= 0) {
            ++m_cameras[index].Photos;
        } else {
            const TClockCorrection* c = corrections.Find(camera);
            m_cameras.append({camera, 1, c ? c->Offset : 0});
        }
        return true;
    });
}

int TCameraClocks::IndexOf(const TCameraId& camera) const
{
    for (qsizetype i = 0; i < m_cameras.size(); ++i)
        if (m_cameras[i].Camera == camera)
            return int(i);
    return -1;
}

void TCameraClocks::SetOffset(int index, qint64 offset)
{
    if (index >= 0 && index < m_cameras.size())
        m_cameras[index].Offset = offset;
}

int TCameraClocks::Synchronise(const TCameraId& camera, TDateTime shown, TDateTime truly)
{
    const int index = IndexOf(camera);
    if (index < 0 || shown == 0 || truly == 0)
        return -1;
    // Dates count in days, so the difference times 86400 is seconds: a clock showing 12:00 when it
    // was 13:00 gets +3600. Rounding absorbs the fraction a double loses.
    SetOffset(index, qint64(std::llround((truly - shown) * 86400.0)));
    return index;
}

TClockCorrections TCameraClocks::Applied(TClockCorrections corrections) const
{
    for (const TCameraClock& clock : m_cameras) {
        QString zone;
        // Set takes a whole entry, so the camera's zone is fetched first and handed back with the
        // new offset; entries with a Name are passed over.
        for (const TClockCorrection& c : corrections.Items())
            if (c.Name.isEmpty() && c.Camera == clock.Camera)
                zone = c.TimeZone;
        corrections.Set({clock.Camera, {}, clock.Offset, zone});
    }
    return corrections;
}
