/*
 * Reads and writes one key of a QSettings store, converting between the stored form and the key's
 * own type.
 */
#include "platform/settings/Setting.h"

TSettingKey::TSettingKey(QString path, QMetaType type, QVariant defaultValue)
    : m_path(std::move(path)), m_type(type), m_default(std::move(defaultValue))
{
}

bool TSettingKey::IsStored(const QSettings& settings) const { return settings.contains(m_path); }

QVariant TSettingKey::ReadValue(const QSettings& settings) const
{
    // A settings file keeps numbers, truth values and one-item lists as plain text: converted here.
    QVariant stored = settings.value(m_path);
    // An invalid variant means nothing is stored under the key.
    if (!stored.isValid())
        return m_default;
    // With an int key, a stored text "233" converts to 233, while "abc" fails to convert and gives
    // the default.
    return stored.metaType() == m_type || stored.convert(m_type) ? stored : m_default;
}

void TSettingKey::WriteValue(const QVariant& value) const
{
    QSettings settings;
    WriteValue(settings, value);
}

void TSettingKey::WriteValue(QSettings& settings, const QVariant& value) const
{
    QVariant typed = value;
    if (typed.metaType() != m_type)
        typed.convert(m_type);
    settings.setValue(m_path, typed);
}
