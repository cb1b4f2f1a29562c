#include "settings/SettingsStore.h"

#include "base/AtomicFile.h"
#include "base/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>

#include <memory>

namespace sev {

namespace {
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::SettingsStore)
};
} // namespace

const std::array<QString, SettingCount> &settingNames()
{
    static const std::array<QString, SettingCount> names{
        QStringLiteral("kc"), QStringLiteral("ir"), QStringLiteral("zr"),
        QStringLiteral("by"), QStringLiteral("bz"), QStringLiteral("lz"),
        QStringLiteral("ly"), QStringLiteral("artirma"), QStringLiteral("Gorunum"),
        QStringLiteral("Hiz"), QStringLiteral("SesAygiti"), QStringLiteral("Gecikme"),
        QStringLiteral("Akort"), QStringLiteral("Ahenk"), QStringLiteral("Usul"),
        QStringLiteral("Tempo"), QStringLiteral("Metronom"), QStringLiteral("SayimOncesi"),
        QStringLiteral("Dil")};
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
        if (v.metaType().id() != QMetaType::QString) {
            // The sound and tuning values came later and never stop a start:
            // anything but text there means the default (no offset).
            if (i >= FirstLenientSetting)
                continue;
            throw Error(ErrorKind::InvalidSettingType, settingNames()[i]);
        }
        texts[i] = v.toString();
    }
    return texts;
}

QString SettingsStore::readText(const QString &name) const
{
    if (!m_native && !QFileInfo(m_path).isFile())
        return {};
    std::unique_ptr<QSettings> store(openStore(m_path, m_native));
    const QString key = storedKey(store->childKeys(), name);
    if (key.isEmpty())
        return {};
    const QVariant v = store->value(key);
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

namespace {

// Every key of an INI file with its value, as QSettings reads it.
QVariantMap iniContents(const QString &path)
{
    QSettings ini(path, QSettings::IniFormat);
    QVariantMap values;
    if (ini.status() != QSettings::NoError)
        return values;
    for (const QString &key : ini.allKeys())
        values.insert(key, ini.value(key));
    return values;
}

// The bytes of the settings file with the values set: QSettings lays
// the file out (keeping whatever else the old file held), but its writer
// is no safe way to replace the user's file (a full disk can leave it cut
// short and still report success), so it writes a scratch copy in a
// temporary folder that is read back, checked and then saved properly.
std::optional<QByteArray> settingsFileBytes(const QString &path, const SettingTexts &texts, QString *reason,
                                            std::optional<SaveFailure> *saveFailed)
{
    QByteArray old;
    if (QFileInfo::exists(path)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            *reason = in.errorString();
            return std::nullopt;
        }
        old = in.readAll();
    }
    QTemporaryDir scratchDir(QDir::tempPath() + QStringLiteral("/sevrinto-settings-XXXXXX"));
    if (!scratchDir.isValid()) {
        *reason = Words::tr("Geçici klasör oluşturulamadı (%1)").arg(scratchDir.errorString());
        return std::nullopt;
    }
    const QString scratch = scratchDir.filePath(QStringLiteral("Sevrinto.ini"));
    if (const std::optional<SaveFailure> failed = replaceFile(scratch, old)) {
        // The copy could not be written where the temporary files go: that
        // is why the save fails.
        *saveFailed = *failed;
        return std::nullopt;
    }
    QVariantMap expected;
    {
        QSettings ini(scratch, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            ini.clear(); // an unparsable file is replaced by the values
        for (int i = 0; i < SettingCount; ++i)
            ini.setValue(settingNames()[i], texts[i]);
        ini.sync();
        for (const QString &key : ini.allKeys())
            expected.insert(key, ini.value(key));
        // A format error of the old text stays in the status; only a failed
        // write matters here.
        if (ini.status() == QSettings::AccessError) {
            *reason = Words::tr("Geçici dosya yazılamadı");
            return std::nullopt;
        }
    }
    // A copy cut short loses keys or values at its end. Only ours are
    // compared by value: odd values found in a hand-edited file need not
    // read back equal.
    const QVariantMap written = iniContents(scratch);
    bool whole = written.size() == expected.size();
    for (auto it = expected.cbegin(); whole && it != expected.cend(); ++it)
        whole = written.contains(it.key());
    for (int i = 0; whole && i < SettingCount; ++i)
        whole = written.value(settingNames()[i]) == QVariant(texts[i]);
    if (!whole) {
        *reason = Words::tr("Geçici dosya eksik yazıldı");
        return std::nullopt;
    }
    QFile back(scratch);
    if (!back.open(QIODevice::ReadOnly)) {
        *reason = back.errorString();
        return std::nullopt;
    }
    return back.readAll();
}

} // namespace

std::optional<Error> SettingsStore::writeAll(const SettingTexts &texts) const
{
    QString reason;
    std::optional<SaveFailure> saveFailed;
    const auto failed = [&]() -> std::optional<Error> {
        const QString path = QDir::toNativeSeparators(m_path);
        if (saveFailed)
            return Error(ErrorKind::FileCreate, path, *saveFailed);
        return Error(ErrorKind::FileCreate, path, reason);
    };
    if (m_native) {
        QSettings store(m_path, QSettings::NativeFormat);
        for (int i = 0; i < SettingCount; ++i)
            store.setValue(settingNames()[i], texts[i]);
        store.sync();
        if (store.status() == QSettings::NoError)
            return std::nullopt;
        reason = Words::tr("Kayıt defterine yazılamadı");
        return failed();
    }

    const QFileInfo file(m_path);
    if (file.isDir()) {
        saveFailed = SaveFailure{SaveFailure::Step::Open, EISDIR, false, {}};
        return failed();
    }
    if (!QDir().mkpath(file.absolutePath())) {
        reason = Words::tr("%1 klasörü oluşturulamadı").arg(QDir::toNativeSeparators(file.absolutePath()));
        return failed();
    }
    // A lock file left by a crashed writer of an older version is taken
    // over and removed here; a lock that cannot be made (a full disk) does
    // not stop the save, which replaces the file in one step anyway.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.tryLock(1000);
    const std::optional<QByteArray> bytes = settingsFileBytes(m_path, texts, &reason, &saveFailed);
    if (!bytes)
        return failed();
    saveFailed = replaceFile(m_path, *bytes);
    if (saveFailed)
        return failed();
    return std::nullopt;
}

} // namespace sev
