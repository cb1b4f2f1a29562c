/*
 * Runs sev::registerFileType end to end inside a temporary XDG data and config home, then reads
 * back the files it leaves there. These are the MIME package, the icons copied from Qt resources,
 * the desktop entry and the mimeapps.list default. Each test creates its XdgHomes before
 * registering, so every expected path falls under that fixture's folder. Further tests cover the
 * quoting of the Exec line, a second run over an older registration, the reporting of each piece
 * that fails, and the rejection of an extension with no name.
 */
#include "shell/FileTypeRegistration.h"
#include "ui/ErrorText.h"
#include "tests/shell/ShellTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using sev::RegistrationResult;
using sev::registerFileType;
using sevtest::readAll;
using sevtest::writeAll;
using sevtest::XdgHomes;

namespace {

// This is the one place where every test expects to find the desktop entry.
QString desktopPath(const XdgHomes &homes)
{
    return homes.data() + QStringLiteral("/applications/sevrinto-zezoverur.desktop");
}

// Returns what follows "Exec=" on the first line that starts with it, or an empty array if no line
// does. For example, "Exec=/usr/bin/sevrinto %f" gives "/usr/bin/sevrinto %f".
QByteArray execValue(const QByteArray &desktopEntry)
{
    for (const QByteArray &line : desktopEntry.split('\n'))
        if (line.startsWith("Exec="))
            return line.mid(5);
    return QByteArray();
}

// Every test registers the same extension, type name and description, so only the program path
// varies between runs.
RegistrationResult registerZnl(const QString &programPath)
{
    return registerFileType(QStringLiteral(".znl"), QStringLiteral("ZezOverur"), QStringLiteral("Sevrinto note list"),
                            programPath);
}

// Joins the failure texts one per line, so a failed assertion prints all of them.
std::string failuresOf(const RegistrationResult &r)
{
    return sev::registrationFailures(r).join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(Registration, WritesMimePackageIconsDesktopEntryAndDefaultHandler)
{
    XdgHomes homes;
    const RegistrationResult r = registerZnl(QStringLiteral("/opt/sevrinto/bin/sevrinto"));
    ASSERT_TRUE(r.ok()) << failuresOf(r);

    // The package must describe the type by the given description and must never contain the type
    // name as passed in; the second rule is checked by counting "ZezOverur" and expecting zero.
    const QByteArray xml = readAll(homes.data() + QStringLiteral("/mime/packages/sevrinto-zezoverur.xml"));
    EXPECT_TRUE(xml.contains("<mime-type type=\"application/x-zezoverur\">")) << xml.constData();
    // Described by the program's name; the old class name stays in the type's identifier only.
    EXPECT_TRUE(xml.contains("<comment>Sevrinto note list</comment>")) << xml.constData();
    // A Turkish comment must appear even though only the English description was passed in.
    EXPECT_TRUE(xml.contains("<comment xml:lang=\"tr\">Sevrinto nota listesi</comment>"));
    EXPECT_EQ(xml.count("ZezOverur"), 0);
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.znl\"/>"));
    EXPECT_TRUE(xml.contains("<icon name=\"sevrinto\"/>"));

    const QByteArray desktop = readAll(desktopPath(homes));
    EXPECT_TRUE(desktop.startsWith("[Desktop Entry]\n"));
    // This path needs no quoting, so it stands bare before the %f field code.
    EXPECT_EQ(execValue(desktop), QByteArray("/opt/sevrinto/bin/sevrinto %f"));
    EXPECT_TRUE(desktop.contains("\nMimeType=application/x-zezoverur;\n"));
    EXPECT_TRUE(desktop.contains("\nIcon=sevrinto\n"));
    EXPECT_TRUE(desktop.contains("\nComment=Opens a Sevrinto note list\nComment[tr]=Sevrinto nota listesini açar\n"))
        << desktop.constData();
    EXPECT_EQ(desktop.count("ZezOverur"), 0);

    // The icons must be byte copies of the built-in resources. The two ASSERTs stop two failed,
    // empty reads from comparing equal.
    const QByteArray svg = readAll(QStringLiteral(":/app/sevrinto.svg"));
    const QByteArray png = readAll(QStringLiteral(":/app/sevrinto-32.png"));
    ASSERT_FALSE(svg.isEmpty());
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(readAll(homes.data() + QStringLiteral("/icons/hicolor/scalable/apps/sevrinto.svg")), svg);
    EXPECT_EQ(readAll(homes.data() + QStringLiteral("/icons/hicolor/32x32/apps/sevrinto.png")), png);

    // With no mimeapps.list there beforehand, the file holds exactly one group with one entry.
    EXPECT_EQ(readAll(homes.config() + QStringLiteral("/mimeapps.list")),
              QByteArray("[Default Applications]\n"
                         "application/x-zezoverur=sevrinto-zezoverur.desktop;\n"));

    // The databases are refreshed where their tools exist.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        EXPECT_TRUE(readAll(homes.data() + QStringLiteral("/mime/globs2"))
                        .contains("application/x-zezoverur:*.znl"));
    if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        EXPECT_TRUE(readAll(homes.data() + QStringLiteral("/applications/mimeinfo.cache"))
                        .contains("application/x-zezoverur=sevrinto-zezoverur.desktop;"));
}

// Each case pairs a program path with the exact text its Exec argument must have in the file.
struct ExecCase {
    const char *programPath;
    const char *execArgument; // as it must stand in the file
};

TEST(Registration, ExecLineQuotesAndEscapesTheProgramPath)
{
    // Within quotes, '"', '$', '`' and '\' each get a backslash, and then every backslash is
    // doubled again for the key file. So '\z' in the last case becomes four backslashes and a z.
    // '%' always doubles to "%%". A space or a quote-like character forces quoting, while "100%"
    // stays bare.
    const ExecCase cases[] = {
        {"/usr/bin/sevrinto", "/usr/bin/sevrinto"},
        {"/home/ali/Saz Programları/sevrinto", R"("/home/ali/Saz Programları/sevrinto")"},
        {R"(/home/ali/"q"/sevrinto)", R"("/home/ali/\\"q\\"/sevrinto")"},
        {"/home/ali/$HOME/sevrinto", R"("/home/ali/\\$HOME/sevrinto")"},
        {"/home/ali/100%/sevrinto", "/home/ali/100%%/sevrinto"},
        {R"(/home/ali/back\slash/sevrinto)", R"("/home/ali/back\\\\slash/sevrinto")"},
        {"/home/ali/`id`/sevrinto", R"("/home/ali/\\`id\\`/sevrinto")"},
        {"/home/ali/it's/sevrinto", R"("/home/ali/it's/sevrinto")"},
        {R"(/a b/50% "x" $y \z)", R"("/a b/50%% \\"x\\" \\$y \\\\z")"},
    };
    // When desktop-file-validate is on the PATH, each entry must also pass it; otherwise only the
    // string comparisons run.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    for (const ExecCase &c : cases) {
        SCOPED_TRACE(c.programPath);
        // A fresh home for each case, so every case registers into empty folders.
        XdgHomes homes;
        const RegistrationResult r = registerZnl(QString::fromUtf8(c.programPath));
        ASSERT_TRUE(r.ok()) << failuresOf(r);
        const QByteArray desktop = readAll(desktopPath(homes));
        EXPECT_EQ(execValue(desktop), QByteArray(c.execArgument) + " %f");
        // desktopExecArgument called on its own must give the same text the file holds, without
        // the trailing " %f".
        EXPECT_EQ(sev::desktopExecArgument(QString::fromUtf8(c.programPath)).toUtf8(),
                  QByteArray(c.execArgument));
        if (!validator.isEmpty()) {
            QProcess p;
            p.start(validator, {desktopPath(homes)});
            // The validator gets up to 30 seconds; if it hangs, this case fails instead of the run
            // stalling.
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().constData()
                                       << p.readAllStandardError().constData();
        }
    }
}

TEST(Registration, RerunReplacesTheOlderRegistrationAndKeepsOtherEntries)
{
    XdgHomes homes;
    const QString listPath = homes.config() + QStringLiteral("/mimeapps.list");
    // Seeds an unrelated default, a second group and a stale default for our type; only the stale
    // entry may change.
    ASSERT_TRUE(writeAll(listPath, "[Default Applications]\n"
                                   "text/plain=org.gnome.gedit.desktop;\n"
                                   "application/x-zezoverur=old-saz.desktop;\n"
                                   "\n"
                                   "[Added Associations]\n"
                                   "image/png=viewer.desktop;\n"));

    // Two runs from different program paths. The second must overwrite the first run's pieces, not
    // add to them.
    ASSERT_TRUE(registerZnl(QStringLiteral("/old/place/sevrinto")).ok());
    const RegistrationResult r = registerZnl(QStringLiteral("/new place/sevrinto"));
    ASSERT_TRUE(r.ok()) << failuresOf(r);

    const QByteArray desktop = readAll(desktopPath(homes));
    EXPECT_EQ(execValue(desktop), QByteArray("\"/new place/sevrinto\" %f"));
    EXPECT_FALSE(desktop.contains("/old/place"));
    // The group order, the blank line and the other entries must come back exactly as they were
    // seeded.
    EXPECT_EQ(readAll(listPath), QByteArray("[Default Applications]\n"
                                            "text/plain=org.gnome.gedit.desktop;\n"
                                            "application/x-zezoverur=sevrinto-zezoverur.desktop;\n"
                                            "\n"
                                            "[Added Associations]\n"
                                            "image/png=viewer.desktop;\n"));
    // Exactly one package file may remain after the rerun.
    const QStringList packages =
        QDir(homes.data() + QStringLiteral("/mime/packages")).entryList(QDir::Files);
    EXPECT_EQ(packages, QStringList{QStringLiteral("sevrinto-zezoverur.xml")});
}

struct BlockedCase {
    const char *blocked;      // below the temporary root
    bool asDirectory;         // a folder where a file belongs, else a file where a folder belongs
    const char *failedTarget; // must appear among the failures
    const char *stillWritten; // an unrelated piece that is written all the same
};

// Root ignores permission bits, so a path is made unwritable by putting
// something of the wrong kind where it has to go.
TEST(Registration, ReportsEachPieceThatCouldNotBeWritten)
{
    // Each case blocks one path with the wrong kind of entry. A file where a folder belongs stops
    // every write below it, and a folder where a file belongs stops that one file. stillWritten
    // shows that the other pieces are written anyway.
    const BlockedCase cases[] = {
        {"data/applications", false, "/data/applications/sevrinto-zezoverur.desktop",
         "/data/mime/packages/sevrinto-zezoverur.xml"},
        {"data/mime", false, "/data/mime/packages/sevrinto-zezoverur.xml",
         "/data/applications/sevrinto-zezoverur.desktop"},
        {"data/icons", false, "/data/icons/hicolor/scalable/apps/sevrinto.svg",
         "/data/applications/sevrinto-zezoverur.desktop"},
        {"config/mimeapps.list", true, "/config/mimeapps.list",
         "/data/applications/sevrinto-zezoverur.desktop"},
        {"data/applications/sevrinto-zezoverur.desktop", true,
         "/data/applications/sevrinto-zezoverur.desktop", "/data/mime/packages/sevrinto-zezoverur.xml"},
    };
    for (const BlockedCase &c : cases) {
        SCOPED_TRACE(c.blocked);
        XdgHomes homes;
        // The blocked path is relative to the temporary root, not to the data or config home.
        const QString blocked = homes.root() + QLatin1Char('/') + QString::fromUtf8(c.blocked);
        if (c.asDirectory)
            ASSERT_TRUE(QDir().mkpath(blocked));
        else
            ASSERT_TRUE(writeAll(blocked, "in the way\n"));

        const RegistrationResult r = registerZnl(QStringLiteral("/usr/bin/sevrinto"));
        EXPECT_FALSE(r.ok());
        const QString failures = sev::registrationFailures(r).join(QLatin1Char('\n'));
        EXPECT_TRUE(failures.contains(homes.root() + QString::fromUtf8(c.failedTarget)))
            << failures.toStdString();
        EXPECT_TRUE(r.written().contains(homes.root() + QString::fromUtf8(c.stillWritten)))
            << r.written().join(QLatin1Char('\n')).toStdString();
        // A failed item that carries an error must not render that error as blank text.
        for (const sev::RegistrationItem &item : r.items)
            if (!item.ok())
                EXPECT_FALSE(item.error && sev::errorText(*item.error).trimmed().isEmpty()) << item.target.toStdString();
        // In every case except the one where mimeapps.list is itself the blocking folder, a failed
        // piece must keep the default handler from being written at all.
        if (!c.asDirectory || QByteArray(c.blocked) != "config/mimeapps.list")
            EXPECT_FALSE(QFileInfo::exists(homes.config() + QStringLiteral("/mimeapps.list")))
                << "the default handler is not pointed at pieces that are missing";
    }
}

TEST(Registration, RejectsAnEmptyTypeInsteadOfWritingNothingQuietly)
{
    XdgHomes homes;
    // The extension "." leaves no name after the dot.
    const RegistrationResult r = registerFileType(QStringLiteral("."), QStringLiteral("ZezOverur"),
                                                  QStringLiteral("Sevrinto note list"), QStringLiteral("/usr/bin/sevrinto"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(sev::registrationFailures(r).isEmpty());
    // Not even an empty folder may appear under the data home, which the fixture creates empty.
    EXPECT_TRUE(QDir(homes.data()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
