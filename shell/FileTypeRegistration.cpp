/*
 * Checks the extension and class name, then registers the file type by the platform's route: on
 * Windows by writing four default values under the current user's Software\Classes, elsewhere by
 * handing the bare extension to registerFreedesktop. Each registry write becomes one
 * RegistrationItem that carries its key path and, on failure, the system's error text.
 * RegistrationResult then judges the whole run from those items. Invalid input yields a result
 * holding one failed item, so ok() reports false there too.
 */
#include "shell/FileTypeRegistration.h"

#include "shell/RegistrationIo.h"

#include <QCoreApplication>
#include <QDir>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shlobj.h>
#endif

namespace sev {

namespace {
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::FileTypeRegistration)
};
} // namespace

// An empty list counts as failure, so a result in which nothing was attempted never reads as
// success.
bool RegistrationResult::ok() const
{
    if (items.isEmpty())
        return false;
    for (const RegistrationItem &item : items)
        if (!item.ok())
            return false;
    return true;
}

QStringList RegistrationResult::written() const
{
    QStringList out;
    for (const RegistrationItem &item : items)
        if (item.ok())
            out << item.target;
    return out;
}

namespace {

// Drops surrounding whitespace and every leading dot, so " ..nts" gives "nts"; input made only of
// dots gives an empty string, which registerFileType refuses.
QString bareExtension(const QString &extension)
{
    QString ext = extension.trimmed();
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return ext;
}

#ifdef Q_OS_WIN

// Writes the unnamed value of HKEY_CURRENT_USER\Software\Classes\<subKey>.
RegistrationItem writeClassesDefault(const QString &subKey, const QString &value)
{
    const QString keyPath = QStringLiteral("Software\\Classes\\") + subKey;
    RegistrationItem item{QStringLiteral("HKEY_CURRENT_USER\\") + keyPath, QString()};
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(keyPath.utf16()), 0,
                              nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                              nullptr);
    if (rc != ERROR_SUCCESS) {
        item.error = Error(ErrorKind::Message, qt_error_string(int(rc)));
        return item;
    }
    // QString::size() counts UTF-16 units, the size of wchar_t on Windows, so a 3-character value
    // gives (3 + 1) * 2 = 8 bytes.
    const DWORD bytes = DWORD((value.size() + 1) * sizeof(wchar_t)); // with the closing zero
    rc = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.utf16()),
                        bytes);
    // The key is closed before the result of the set call is checked, so it is released on both
    // paths.
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        item.error = Error(ErrorKind::Message, qt_error_string(int(rc)));
    return item;
}

RegistrationResult registerWindows(const QString &ext, const QString &className,
                                   const QString &description, const QString &programPath)
{
    const QString path = QDir::toNativeSeparators(programPath);
    RegistrationResult result;
    // The extension key names the class; the class key holds the description, DefaultIcon the
    // program's first icon (",0"), and the open command quotes both the program and the %1 file
    // argument so paths with spaces stay whole.
    result.items << writeClassesDefault(QLatin1Char('.') + ext, className);
    result.items << writeClassesDefault(className, description);
    result.items << writeClassesDefault(className + QStringLiteral("\\DefaultIcon"),
                                        path + QStringLiteral(",0"));
    result.items << writeClassesDefault(className + QStringLiteral("\\Shell\\Open\\Command"),
                                        QLatin1Char('"') + path + QStringLiteral("\" \"%1\""));
    // Tell the shell, so the icons change without a restart.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return result;
}

#endif

} // namespace

RegistrationResult registerFileType(const QString &extension, const QString &className,
                                    const QString &description, const QString &programPath)
{
    const QString ext = bareExtension(extension);
    // Nothing is written for an empty extension, one with a slash, or a blank class name; the
    // failed item names the raw input as given.
    if (ext.isEmpty() || ext.contains(QLatin1Char('/')) || className.trimmed().isEmpty()) {
        RegistrationResult result;
        result.items << failedItem(extension + QLatin1Char(' ') + className, Words::tr("geçersiz dosya türü"));
        return result;
    }
#ifdef Q_OS_WIN
    // The class name is passed on untrimmed; the freedesktop route trims it itself when it builds
    // its names.
    return registerWindows(ext, className, description, programPath);
#else
    return registerFreedesktop(ext, className, description, programPath);
#endif
}

} // namespace sev
