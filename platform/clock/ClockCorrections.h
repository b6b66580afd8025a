#pragma once
// A project's clock corrections: for a camera whose clock was wrong, the seconds to add to the
// dates its photos carry, and optionally the time zone its clock was set to. The files stay as
// they are; every reader of a photo's date applies the correction instead.

#include "platform/clock/CameraId.h"
#include "platform/datetime/DateValue.h"

#include <QList>
#include <optional>

struct TClockCorrection {
    TCameraId Camera;   // the camera as its photos name it
    QString Name;       // in place of Camera: a camera named by its model, make and model, or serial
    qint64 Offset = 0;  // seconds added to the camera's dates
    QString TimeZone;   // IANA id of the zone the camera's clock showed; empty: the local zone

    // Name, when given, equals the camera's model, make and model, or serial (letter case and
    // outer blanks ignored); else Camera is the camera.
    bool Matches(const TCameraId& camera) const;
    // Same camera (or same name): one correction replaces the other.
    bool SameCamera(const TClockCorrection& other) const;
    bool operator==(const TClockCorrection&) const = default;
};

class TClockCorrections {
public:
    bool IsEmpty() const { return m_items.isEmpty(); }
    const QList<TClockCorrection>& Items() const { return m_items; }

    // The correction for Camera: the last that matches, so corrections added for one run
    // (appended) win over the project's. Nullptr when none does.
    const TClockCorrection* Find(const TCameraId& camera) const;
    // Appends Correction.
    void Add(const TClockCorrection& correction);
    // Puts Correction in place of the one for the same camera, else appends it; a zero offset
    // without a zone removes it (nothing left to correct).
    void Set(const TClockCorrection& correction);

    // Date as Camera's corrected clock gives it; 0 stays 0, and a date no correction matches
    // is returned as it is.
    TDateTime Apply(TDateTime date, const TCameraId& camera) const;
    // The same for the photo at Path; its camera is read only when there are corrections.
    TDateTime Apply(TDateTime date, const QString& path) const;

    bool operator==(const TClockCorrections&) const = default;

private:
    QList<TClockCorrection> m_items;
};

// A signed offset in seconds as typed: "+3600", "-90", "45"; nothing for any other text.
std::optional<qint64> ParseClockOffset(QStringView text);
