/*
 * Builds the freedesktop registration. It writes a shared-MIME-info package, two icon copies from
 * the program's resources and a desktop entry under the user's data folder. Next it makes that
 * entry the type's default in the user's mimeapps.list, and last it runs the MIME and desktop
 * database tools when they are installed. Each step appends one RegistrationItem, so the result
 * lists every file and tool with its outcome. The order matters: mimeapps.list is touched only
 * after the four files succeed, and the tools run only when every item before them succeeded.
 */
#include "shell/RegistrationIo.h"

#include "base/AtomicFile.h"
#include "resources/app/AppResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace sev {

namespace {

struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::FileTypeRegistration)
};

// Only a non-empty absolute value is used, cleaned so "/x//y/" gives "/x/y"; an unset or relative
// value falls back to the given folder under home, for example "<home>/.local/share".
QString baseDirFromEnv(const char *name, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

// Escapes of a desktop-entry string value.
QString desktopString(const QString &text)
{
    // Turns backslash, newline, tab and carriage return into two-character escapes, so a value
    // stays on its one line; every other character is copied unchanged.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// The file type is described by the program's name in every language; its
// class name stays only in the type's identifier, which users' machines keep.
QByteArray mimePackage(const QString &mimeType, const QString &ext)
{
    QString xml;
    xml += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    xml += QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    // Attribute values are HTML-escaped, so a quote or ampersand in the class name or extension
    // cannot break the XML.
    xml += QStringLiteral("  <mime-type type=\"%1\">\n").arg(mimeType.toHtmlEscaped());
    xml += QStringLiteral("    <comment>Sevrinto note list</comment>\n");
    xml += QStringLiteral("    <comment xml:lang=\"tr\">Sevrinto nota listesi</comment>\n");
    xml += QStringLiteral("    <icon name=\"%1\"/>\n").arg(iconName());
    xml += QStringLiteral("    <glob pattern=\"*.%1\"/>\n").arg(ext.toHtmlEscaped());
    xml += QStringLiteral("  </mime-type>\n");
    xml += QStringLiteral("</mime-info>\n");
    return xml.toUtf8();
}

QByteArray desktopEntry(const QString &mimeType, const QString &programPath)
{
    QString d;
    d += QStringLiteral("[Desktop Entry]\n");
    d += QStringLiteral("Type=Application\n");
    d += QStringLiteral("Version=1.4\n");
    d += QStringLiteral("Name=Sevrinto\n");
    // English first, as the desktop shows it without a translation; Turkish beside it.
    d += QStringLiteral("GenericName=Virtual Saz\n");
    d += QStringLiteral("GenericName[tr]=Sanal Saz\n");
    d += QStringLiteral("Comment=Opens a Sevrinto note list\n");
    d += QStringLiteral("Comment[tr]=Sevrinto nota listesini açar\n");
    d += QStringLiteral("Icon=%1\n").arg(iconName());
    // %f stands for the one opened file; the program path goes through desktopExecArgument so
    // spaces, quotes and % survive.
    d += QStringLiteral("Exec=%1 %f\n").arg(desktopExecArgument(programPath));
    d += QStringLiteral("Terminal=false\n");
    d += QStringLiteral("MimeType=%1;\n").arg(mimeType);
    // The menu entry comes with the installed program; this one only opens files.
    d += QStringLiteral("NoDisplay=true\n");
    return d.toUtf8();
}

RegistrationItem writeItem(const QString &path, const QByteArray &data)
{
    // The item's error is exactly what writeRegistrationFile returned, so ok() holds only when the
    // file was written.
    return RegistrationItem{path, writeRegistrationFile(path, data)};
}

RegistrationItem copyResource(const QString &resource, const QString &path)
{
    QFile in(resource);
    // The failed item names the destination file as its target, while the message names the
    // resource that could not be read.
    if (!in.open(QIODevice::ReadOnly))
        return failedItem(path, Words::tr("%1 kaynağı okunamadı").arg(resource));
    return writeItem(path, in.readAll());
}

// Runs a database tool when it is installed. Returns false, leaving the item
// alone, when the tool is not there: the desktop then rebuilds its caches itself.
bool runToolIfPresent(const QString &tool, const QStringList &args, RegistrationItem &item)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return false;
    // The target becomes the command line only once the tool is found, so an absent tool leaves
    // the item untouched and the caller drops it.
    item.target = tool + QLatin1Char(' ') + args.join(QLatin1Char(' '));
    QProcess p;
    p.setProgram(exe);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    // Waits up to 10 s for the start and 120 s for the finish; on a timeout the tool is killed and
    // given 5 s more to exit before the failure is recorded.
    if (!p.waitForStarted(10000)) {
        item.error = Error(ErrorKind::Message, p.errorString());
        return true;
    }
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        item.error = Error(ErrorKind::Message, Words::tr("süre aşımı"));
        return true;
    }
    // A crash or a non-zero exit records the exit code and, when stderr has text, only its first
    // line in parentheses.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        QString why = Words::tr("çıkış kodu %1").arg(p.exitCode());
        if (!err.isEmpty())
            why += QStringLiteral(" (") + err.section(QLatin1Char('\n'), 0, 0) + QLatin1Char(')');
        item.error = Error(ErrorKind::Message, why);
    }
    return true;
}

} // namespace

QString userDataDir() { return baseDirFromEnv("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString userConfigDir() { return baseDirFromEnv("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString mimeTypeForClass(const QString &className)
{
    // Trimmed and lowercased, so " Zez " gives "application/x-zez"; the desktop id and package
    // name use the same form.
    return QStringLiteral("application/x-") + className.trimmed().toLower();
}

QString desktopFileIdForClass(const QString &className)
{
    return QStringLiteral("sevrinto-") + className.trimmed().toLower() + QStringLiteral(".desktop");
}

QString iconName() { return QStringLiteral("sevrinto"); }

QString desktopExecArgument(const QString &argument)
{
    // Characters that make quoting necessary, and those that need a backslash
    // inside the quotes.
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    static const QString escapedInQuotes = QStringLiteral("\"`$\\");
    // An empty argument is quoted so it still stands as one argument, written as "".
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    // For example a\b holds a reserved backslash, so it becomes "a\\b" here and "a\\\\b" once the
    // string escapes below are applied.
    QString arg;
    if (quote) {
        arg += QLatin1Char('"');
        for (const QChar c : argument) {
            // Inside the quotes only double quote, backtick, dollar and backslash take a
            // backslash; the other reserved characters are harmless there.
            if (escapedInQuotes.contains(c))
                arg += QLatin1Char('\\');
            arg += c;
        }
        arg += QLatin1Char('"');
    } else {
        arg = argument;
    }
    // Doubled after quoting, so /opt/a%b gives /opt/a%%b and cannot be read as a field code such
    // as %f.
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The value is a string first: its own escapes apply before the quoting.
    return desktopString(arg);
}

std::optional<Error> writeRegistrationFile(const QString &path, const QByteArray &data)
{
    const QString dir = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists; only a failure to create it is
    // reported, with the native path.
    if (!QDir().mkpath(dir))
        return Error(ErrorKind::FileCreate, path,
                     Words::tr("%1 klasörü oluşturulamadı").arg(QDir::toNativeSeparators(dir)));
    // A failure from replaceFile is wrapped together with the target path.
    if (const std::optional<SaveFailure> failed = replaceFile(path, data))
        return Error(ErrorKind::FileCreate, path, *failed);
    return std::nullopt;
}

RegistrationResult registerFreedesktop(const QString &ext, const QString &className,
                                       const QString &description, const QString &programPath)
{
    // Called before copyResource reads the :/app icons below.
    initAppResources();
    const QString data = userDataDir();
    const QString mimeType = mimeTypeForClass(className);
    const QString desktopId = desktopFileIdForClass(className);
    // The package file's name is the desktop id without its ".desktop" suffix.
    const QString packageName = QStringLiteral("sevrinto-") + className.trimmed().toLower();

    RegistrationResult result;
    result.items << writeItem(data + QStringLiteral("/mime/packages/") + packageName + QStringLiteral(".xml"),
                              mimePackage(mimeType, ext));
    result.items << copyResource(QStringLiteral(":/app/sevrinto.svg"),
                                 data + QStringLiteral("/icons/hicolor/scalable/apps/") + iconName() + QStringLiteral(".svg"));
    result.items << copyResource(QStringLiteral(":/app/sevrinto-32.png"),
                                 data + QStringLiteral("/icons/hicolor/32x32/apps/") + iconName() + QStringLiteral(".png"));
    result.items << writeItem(data + QStringLiteral("/applications/") + desktopId,
                              desktopEntry(mimeType, programPath));

    const QString listPath = userConfigDir() + QStringLiteral("/mimeapps.list");
    // The user's list of every program's associations is only touched when
    // everything the new entry points to is in place.
    const bool filesWritten = std::all_of(result.items.cbegin(), result.items.cend(),
                                          [](const RegistrationItem &item) { return item.ok(); });
    // Three outcomes. After an earlier failure the list is left alone, and an item says why. A
    // list that exists but cannot be read is also left alone, rather than being replaced by one
    // holding only this entry. Otherwise the existing text, empty when there is no file, gets the
    // default entry and is written back.
    QByteArray list;
    QFile existing(listPath);
    if (!filesWritten) {
        result.items << failedItem(listPath, Words::tr("değiştirilmedi, çünkü yukarıdaki dosyalar yazılamadı"));
    } else if (existing.exists() && !existing.open(QIODevice::ReadOnly)) {
        result.items << failedItem(listPath, existing.errorString());
    } else {
        // isOpen is true only when the file existed and was opened above, so a missing file gives
        // an empty list.
        if (existing.isOpen())
            list = existing.readAll();
        existing.close();
        result.items << writeItem(listPath, withDefaultApplication(list, mimeType, desktopId));
    }

    // The databases are rebuilt from the files only when all of them are
    // in place; the tools would only add their own half-written caches.
    if (!result.ok())
        return result;
    // Each tool gets a fresh item, added only when the tool exists; a failing first tool marks the
    // result failed but does not keep the second from running.
    RegistrationItem tool;
    if (runToolIfPresent(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")}, tool))
        result.items << tool;
    tool = RegistrationItem();
    if (runToolIfPresent(QStringLiteral("update-desktop-database"),
                         {data + QStringLiteral("/applications")}, tool))
        result.items << tool;
    return result;
}

} // namespace sev
