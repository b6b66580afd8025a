#pragma once
// One stored setting: its key (group and name, as QSettings stores it), the type of its value
// and the value it has while nothing is stored. Without a QSettings given, a call opens the
// user's settings of organisation and application "MarrowbyTools" afresh (Qt shares one cache
// per file between QSettings objects, so this costs little and never reads stale values).

#include <QMetaType>
#include <QSettings>
#include <QString>
#include <QVariant>

// The key without its type, for owners that store values of several types alike (a dialog's
// controls).
class TSettingKey {
public:
    TSettingKey(QString path, QMetaType type, QVariant defaultValue);

    const QString& Path() const { return m_path; }
    QMetaType Type() const { return m_type; }
    const QVariant& DefaultValue() const { return m_default; }

    bool IsStored(const QSettings& settings = QSettings()) const;
    // The stored value as the key's type; the default when nothing is stored or the stored
    // text is not of the type.
    QVariant ReadValue(const QSettings& settings = QSettings()) const;
    // Stores Value as the key's type, the form ReadValue expects.
    void WriteValue(const QVariant& value) const;
    void WriteValue(QSettings& settings, const QVariant& value) const;

private:
    QString m_path;
    QMetaType m_type;
    QVariant m_default;
};

template <class T>
class TSetting : public TSettingKey {
public:
    explicit TSetting(QString path, T defaultValue = T())
        : TSettingKey(std::move(path), QMetaType::fromType<T>(), QVariant::fromValue(std::move(defaultValue)))
    {
    }

    T Default() const { return DefaultValue().template value<T>(); }
    T Read(const QSettings& settings = QSettings()) const { return ReadValue(settings).template value<T>(); }
    void Write(const T& value) const { WriteValue(QVariant::fromValue(value)); }
    void Write(QSettings& settings, const T& value) const { WriteValue(settings, QVariant::fromValue(value)); }
};
