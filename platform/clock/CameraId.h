#pragma once
// Which camera took a photo: its EXIF Make and Model, and its body serial number when the
// camera writes one (two bodies of one model then keep clocks of their own).

#include <QString>

class ExifBlock;

struct TCameraId {
    QString Make;
    QString Model;
    QString Serial;  // Exif.Photo.BodySerialNumber; empty when absent

    bool IsEmpty() const { return Make.isEmpty() && Model.isEmpty() && Serial.isEmpty(); }
    bool operator==(const TCameraId&) const = default;
    // "Make Model", the make left out when the model already starts with it ("Canon Canon EOS
    // 80D" reads badly), then " #serial" when there is one.
    QString Label() const;
};

// The camera of a photo file; empty for a file without EXIF, missing or unreadable.
TCameraId ReadCameraId(const QString& path);
// The camera an EXIF block names.
TCameraId CameraIdOf(const ExifBlock& exif);
