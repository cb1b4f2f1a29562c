#include "settings/SettingsStore.h"

#include "core/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace sev {

const std::array<QString, SettingCount> &settingNames()
{
    static const std::array<QString, SettingCount> names{
        QStringLiteral("kc"), QStringLiteral("ir"), QStringLiteral("zr"),
        QStringLiteral("by"), QStringLiteral("bz"), QStringLiteral("lz"),
        QStringLiteral("ly"), QStringLiteral("artirma"), QStringLiteral("Gorunum"),
        QStringLiteral("Hiz")};
    return names;
}

QString SettingsStore::userFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Sevrinto");
}

SettingsStore::SettingsStore()
{
#ifdef Q_OS_WIN
    m_path = QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Sevrinto");
    m_native = true;
#else
    m_path = userFolder() + QStringLiteral("/Sevrinto.ini");
#endif
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_path(iniPath)
{
}

namespace {

QSettings *openStore(const QString &path, bool native)
{
    return native ? new QSettings(path, QSettings::NativeFormat)
                  : new QSettings(path, QSettings::IniFormat);
}

// Value names are looked up without regard to case, as registry value names
// are; an exact match wins over a hand-edited variant.
QString storedKey(const QStringList &keys, const QString &name)
{
    if (keys.contains(name))
        return name;
    for (const QString &k : keys) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    }
    return {};
}

} // namespace

SettingTexts SettingsStore::readAll() const
{
    SettingTexts texts;
    if (!m_native && !QFileInfo(m_path).isFile())
        return texts;
    std::unique_ptr<QSettings> store(openStore(m_path, m_native));
    const QStringList keys = store->childKeys();
    for (int i = 0; i < SettingCount; ++i) {
        const QString key = storedKey(keys, settingNames()[i]);
        if (key.isEmpty())
            continue;
        const QVariant v = store->value(key);
        if (!v.isValid())
            continue;
        // The INI reader turns "a,b" into a list and "@ByteArray(..)" into
        // bytes: only a plain string is a text value.
        if (v.metaType().id() != QMetaType::QString)
            throw CommandError(QStringLiteral("Invalid data type for '%1'").arg(settingNames()[i]));
        texts[i] = v.toString();
    }
    return texts;
}

bool SettingsStore::writeAll(const SettingTexts &texts) const
{
    if (!m_native) {
        const QFileInfo file(m_path);
        if (!QDir().mkpath(file.absolutePath()) || file.isDir())
            return false;
    }
    std::unique_ptr<QSettings> store(openStore(m_path, m_native));
    if (store->status() != QSettings::NoError && !m_native)
        store->clear(); // an unparsable file is replaced by the values
    for (int i = 0; i < SettingCount; ++i)
        store->setValue(settingNames()[i], texts[i]);
    store->sync();
    return store->status() == QSettings::NoError;
}

} // namespace sev
