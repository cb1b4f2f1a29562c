#pragma once
// Where the user's settings live between runs: eighteen text values under fixed
// names. On Windows the registry key HKEY_CURRENT_USER\SOFTWARE\Sevrinto;
// elsewhere the per-user file $XDG_CONFIG_HOME/Sevrinto/Sevrinto.ini.
#include "base/Error.h"

#include <QString>
#include <optional>
#include <array>

namespace sev {

constexpr int SettingCount = 19;
// From here on a value that is not text reads empty instead of stopping the load.
constexpr int FirstLenientSetting = 10;
// The value names, in the order in which they are written and read.
const std::array<QString, SettingCount> &settingNames();

using SettingTexts = std::array<QString, SettingCount>;

class SettingsStore {
public:
    // The per-user store.
    SettingsStore();
    // A store in the given INI file (tests, and any other place the caller picks).
    explicit SettingsStore(const QString &iniPath);

    // The per-user folder of the settings (also the fallback place of the key file).
    static QString userFolder();
    QString location() const { return m_path; }

    // Reads the values as text. A missing store or value reads empty;
    // a value that holds something other than text throws an Error
    // naming it, except the values from FirstLenientSetting on (the sound's
    // and the tuning's), which then read empty: a bad one means the default
    // (for the tuning, no offset) and stops nothing. Never applies anything.
    SettingTexts readAll() const;
    // One value as text; empty when it is missing or not text.
    QString readText(const QString &name) const;
    // Writes all the values as text, replacing the file as a whole (the
    // old file stays as it was when that fails). Returns the error when the
    // store cannot be written.
    std::optional<Error> writeAll(const SettingTexts &texts) const;

private:
    QString m_path;
    bool m_native = false;
};

} // namespace sev
