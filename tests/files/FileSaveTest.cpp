// Every save either replaces its file whole or leaves the old one byte for
// byte, whatever goes wrong: a disk that fills up half way, a folder that
// cannot take a temporary file, a kill in the middle of the save. No
// temporary file outlives a failed save or blocks a later one.
#include "tests/files/Writers.h"
#include "ui/ErrorText.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestSupport.h"

#include "base/AtomicFile.h"
#include "shell/FileTypeRegistration.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace sevtest;

namespace {

// A file-size limit makes every write past `bytes` fail with EFBIG, as a
// disk that fills up at that point would (SIGXFSZ ignored, so the process
// sees the error instead of dying).
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it back
    // without privileges. The old limit and the old SIGXFSZ handler are saved first for that
    // restore.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
private:
    struct rlimit m_old {};
    void (*m_handler)(int) = nullptr;
};

// An unreadable file reads as the marker text rather than as empty bytes, so a missing file never
// matches any expected content, an empty one included.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &data)
{
    // Makes the parent folders first, since the registration test writes config/mimeapps.list into
    // a fresh tmpfs.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

// Everything in the folder tree (hidden entries too) except the names given.
QStringList leftovers(const QString &dir, const QStringList &expected)
{
    // Paths are taken relative to `dir`, so an expected name in a subfolder is written as
    // config/mimeapps.list. Only files are listed, so folders made on the way never count as
    // leftovers.
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!expected.contains(QDir(dir).relativeFilePath(path)))
            found << QDir(dir).relativeFilePath(path);
    }
    return found;
}

std::string show(const QStringList &list) { return list.join(QStringLiteral(", ")).toStdString(); }

// Only writers marked sized run with every size; the others run with the first one, 100 bytes,
// alone.
const qsizetype CaseSizes[] = {100, 8 * 1024, 16 * 1024, 17 * 1024, 1024 * 1024};

// The helper program's path comes from the SEVRINTO_SAVE_HELPER macro given at compile time.
QString helperPath() { return QStringLiteral(SEVRINTO_SAVE_HELPER); }

} // namespace

// For each writer and size, the old file is written with no limit and then saved under a limit
// below the new size, so the write fails part way. The error must hold the file-size-limit
// message, the old bytes must be untouched and no temporary file may remain.
TEST(FileSave, FullDiskHalfWayLeavesEveryOldFileAsItWas)
{
    for (const Writer &w : allWriters()) {
        for (const qsizetype size : CaseSizes) {
            if (!w.sized && size != CaseSizes[0])
                continue;
            SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(size) + " bytes");
            QTemporaryDir dir(scratchDir() + QStringLiteral("/full-XXXXXX"));
            const QString path = dir.filePath(QString::fromLatin1(w.fileName));
            const QByteArray old = w.oldBytes(size);
            writeFile(path, old);

            QString error;
            {
                // Example: at 17 * 1024 = 17408 bytes the limit is 8704, half the new file;
                // writers that are not sized get 8 bytes. The inner scope lifts the limit before
                // any check runs.
                FileSizeLimit limit(rlim_t(w.sized ? size / 2 : 8));
                error = w.save(path, size);
            }
            EXPECT_TRUE(error.contains(QStringLiteral("Dosya boyutu sınırı aşıldı"))) << error.toStdString();
            EXPECT_TRUE(readFile(path) == old) << "the old file was changed";
            EXPECT_EQ(leftovers(dir.path(), {QString::fromLatin1(w.fileName)}), QStringList()) << "left behind";

            // The same save with room to spare does replace the file.
            EXPECT_EQ(w.save(path, size), QString());
            const QByteArray now = readFile(path);
            EXPECT_NE(now, old);
            // Sized writers must write at least 80 % of the asked size: 100 needs 80 bytes, and
            // 1024 * 1024 needs 838860.
            if (w.sized)
                EXPECT_GE(now.size(), size * 8 / 10);
            EXPECT_EQ(leftovers(dir.path(), {QString::fromLatin1(w.fileName)}), QStringList());
        }
    }
}

namespace {

// A 64 KB tmpfs of the test's own, filled to the last byte. Only where the
// test may mount one (root in CI); otherwise the test says why it skipped.
class FullTmpfs {
public:
    // The tmpfs is mounted over a fresh temporary folder. When mount fails, the reason from errno
    // is kept and mounted() stays false, so the caller can skip.
    FullTmpfs() : m_dir(scratchDir() + QStringLiteral("/tmpfs-XXXXXX"))
    {
        const QByteArray where = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            m_why = QStringLiteral("cannot mount a small tmpfs here (%1)")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~FullTmpfs()
    {
        // This body runs before m_dir is destroyed, so the mount is gone before QTemporaryDir
        // removes the folder. MNT_DETACH lets the unmount go through even while something in it is
        // still open.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    // Fills what is left with one file.
    void fill()
    {
        // Appends 512-byte blocks until a write returns 0 or fails, then single bytes, so the
        // space a whole block no longer fits into is used up too.
        const QByteArray filler = QFile::encodeName(m_dir.filePath(QStringLiteral("filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray block(512, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        // The last bytes of a page, one at a time.
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
    }
private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace

// Each writer gets its own new tmpfs. The old 2048-byte file is written before the fill, so the
// save of 17 * 1024 bytes finds no room. It must report the no-space message, leave the old file
// and add nothing beside the filler.
TEST(FileSave, FullTmpfsLeavesEveryOldFileAsItWas)
{
    for (const Writer &w : allWriters()) {
        SCOPED_TRACE(w.name);
        FullTmpfs disk;
        if (!disk.mounted())
            GTEST_SKIP() << disk.why().toStdString();
        const QString path = disk.path() + QLatin1Char('/') + QString::fromLatin1(w.fileName);
        const QByteArray old = w.oldBytes(2048);
        writeFile(path, old);
        disk.fill();

        const QString error = w.save(path, 17 * 1024);
        EXPECT_TRUE(error.contains(QStringLiteral("Diskte yer kalmadı"))) << error.toStdString();
        EXPECT_TRUE(readFile(path) == old) << "the old file was changed";
        EXPECT_EQ(leftovers(disk.path(), {QString::fromLatin1(w.fileName), QStringLiteral("filler")}),
                  QStringList());
    }
}

TEST(FileSave, RegistrationOnAFullDiskLeavesMimeappsListAlone)
{
    FullTmpfs disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    // The XDG folders are pointed into the full tmpfs and set back to their earlier values right
    // after the registration call, before any check.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(disk.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path() + QStringLiteral("/config")));
    const QByteArray list("[Default Applications]\ntext/plain=editor.desktop;\n");
    // The list exists before the fill, so registration has to replace it and cannot; the check
    // below demands it unchanged byte for byte.
    writeFile(disk.path() + QStringLiteral("/config/mimeapps.list"), list);
    disk.fill();

    const sev::RegistrationResult r = sev::registerFileType(QStringLiteral(".znl"), QStringLiteral("ZezOverur"),
                                                            QStringLiteral("Sevrinto Nota Listesi"),
                                                            QStringLiteral("/usr/bin/sevrinto"));
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);

    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(sev::registrationFailures(r).join(QLatin1Char('\n')).contains(QStringLiteral("Diskte yer kalmadı")))
        << show(sev::registrationFailures(r));
    EXPECT_EQ(readFile(disk.path() + QStringLiteral("/config/mimeapps.list")), list);
    // Folders may have been made; no file was.
    EXPECT_EQ(leftovers(disk.path(), {QStringLiteral("config/mimeapps.list"), QStringLiteral("filler")}),
              QStringList());
}

// Runs the save in a separate helper against a folder its user cannot write in, whose file is mode
// 0666. When the test is root, the helper runs as nobody. The helper must exit with 1 and print
// both messages checked below.
TEST(FileSave, FolderThatCannotTakeATemporaryFileRefusesTheSave)
{
    // A folder only root may write in, holding files anybody may write:
    // saving as another user must not rewrite them in place.
    char base[] = "/tmp/sevrinto-ro-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    const QString root = QString::fromLocal8Bit(base);
    ::chmod(base, 0755);
    // The chmod above opens the 0700 folder that mkdtemp made, so the nobody user can reach this
    // copy of the helper and the folder below it.
    const QString helper = root + QStringLiteral("/save_helper");
    ASSERT_TRUE(QFile::copy(helperPath(), helper));
    const QString folder = root + QStringLiteral("/ro");
    ASSERT_TRUE(QDir().mkpath(folder));

    for (const Writer &w : allWriters()) {
        SCOPED_TRACE(w.name);
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(w.fileName);
        const QByteArray old = w.oldBytes(2048);
        writeFile(path, old);
        ::chmod(QFile::encodeName(path).constData(), 0666);
        ::chmod(QFile::encodeName(folder).constData(), geteuid() == 0 ? 0755 : 0555);

        // For root, the folder stays 0755, closed to nobody, while the helper runs as that user;
        // otherwise it becomes 0555, closed even to its owner.
        QProcess p;
        p.setProgram(helper);
        p.setArguments({QString::fromLatin1(w.name), path, QStringLiteral("4096")});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
        env.insert(QStringLiteral("HOME"), root);
        p.setProcessEnvironment(env);
        if (geteuid() == 0) {
            // The modifier runs in the child before exec. The group is changed first, because
            // after setuid a non-root process could no longer change it. Exit code 3 tells this
            // failure apart from the helper's 1.
            p.setChildProcessModifier([] {
                // nobody
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(3);
            });
        }
        p.start();
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        ::chmod(QFile::encodeName(folder).constData(), 0755);

        // The chmod just above gives the folder back its 0755 before the checks, so the file can
        // be removed and the next writer's file written.
        EXPECT_EQ(p.exitCode(), 1) << out.toStdString() << p.readAllStandardError().constData();
        EXPECT_TRUE(out.contains(QStringLiteral("Klasöre yazılamıyor (Erişim izni yok)"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("yerinde değiştirilmedi"))) << out.toStdString();
        EXPECT_TRUE(readFile(path) == old) << "rewritten in place";
        EXPECT_EQ(leftovers(folder, {QString::fromLatin1(w.fileName)}), QStringList());
        QFile::remove(path);
    }
    QDir(root).removeRecursively();
}

// After every SIGKILL, the file may only be the old list or one of the lists a and b, which are
// built from noteLinesOfSize with other arguments than the old one. There are 32 kills, each at a
// random moment.
TEST(FileSave, KilledMidSaveLeavesTheWholeOldOrTheWholeNewFile)
{
    QTemporaryDir dir(scratchDir() + QStringLiteral("/kill-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("list.znl"));
    constexpr qsizetype Size = 2 * 1024 * 1024;
    const QByteArray old = sev::encodeLines(noteLinesOfSize(Size, 13), sev::TextEncoding::Ansi, false);
    const QByteArray a = sev::encodeLines(noteLinesOfSize(Size, 5), sev::TextEncoding::Ansi, false);
    const QByteArray b = sev::encodeLines(noteLinesOfSize(Size, 7), sev::TextEncoding::Ansi, false);
    writeFile(path, old);

    // How long one save takes here, to spread the kills over a few of them.
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(errorText([&] { saveLines(noteLinesOfSize(Size, 13), path); }), QString());
    // At least 5 ms, so the delay range of 2 * saveMs below is never empty: a save measured at 3
    // ms still gives delays from 0 to 9 ms.
    const qint64 saveMs = qMax<qint64>(5, timer.elapsed());

    // A fixed seed makes the kill delays the same on every run.
    QRandomGenerator random(20261215u);
    int midSave = 0;
    int seenOld = 0, seenA = 0, seenB = 0;
    for (int kill = 0; kill < 32; ++kill) {
        SCOPED_TRACE(kill);
        QProcess p;
        p.start(helperPath(), {QStringLiteral("loop"), path, QString::number(Size)});
        ASSERT_TRUE(p.waitForStarted(10000));
        // The kill only comes after the helper's first line, which must be "saved". Waiting in 100
        // ms steps ends early if the helper exits.
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(100);
        ASSERT_EQ(p.readLine(), QByteArray("saved\n")) << p.readAllStandardError().constData();
        QThread::msleep(random.bounded(quint32(2 * saveMs)));
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        // CrashExit shows that the SIGKILL ended the helper, not its loop running out.
        ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << "the saving loop ended by itself: "
                                                        << p.readAllStandardOutput().constData();

        const QByteArray now = readFile(path);
        const bool whole = now == old || now == a || now == b;
        EXPECT_TRUE(whole) << "a file of " << now.size() << " bytes";
        seenOld += now == old;
        seenA += now == a;
        seenB += now == b;
        // SIGKILL leaves no chance to clean up, so a temporary file may remain. A kill counts as
        // mid-save when one does, and each such file must carry the save temporary name.
        const QStringList extra = leftovers(dir.path(), {QStringLiteral("list.znl")});
        midSave += !extra.isEmpty();
        for (const QString &name : extra)
            EXPECT_TRUE(sev::isSaveTemporaryName(QFileInfo(name).fileName())) << name.toStdString();
    }
    std::printf("one save of %lld bytes: %lld ms; of 32 kills %d hit a save mid-way; the file was the old "
                "list %d times, list A %d, list B %d\n",
                static_cast<long long>(old.size()), static_cast<long long>(saveMs), midSave, seenOld, seenA, seenB);
    EXPECT_GT(midSave, 0) << "no kill landed in the middle of a save";
    EXPECT_GT(seenA + seenB, 0) << "no save completed";

    // The next save clears what the killed ones left and goes through.
    ASSERT_EQ(errorText([&] { saveLines(noteLinesOfSize(100), path); }), QString());
    EXPECT_EQ(leftovers(dir.path(), {QStringLiteral("list.znl")}), QStringList());
}

// Temporary names carry a process id. One belongs to a process that does not exist, one to this
// test, and two to the running process 1, one of them two hours old; one more has another suffix.
// After a settings write and a list save, only the recent one of process 1 and the one with the
// other suffix may stay, and the stale lock must be gone.
TEST(FileSave, StaleTemporaryAndLockFilesAreClearedAndNeverBlockASave)
{
    QTemporaryDir dir(scratchDir() + QStringLiteral("/stale-XXXXXX"));
    const auto at = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    constexpr pid_t Gone = 4194303; // above any pid in use here (checked below)
    // Signal 0 only probes. ESRCH proves there is no such process; any other result skips the
    // test.
    if (::kill(Gone, 0) == 0 || errno != ESRCH)
        GTEST_SKIP() << "process " << Gone << " exists";
    const QString deadOwner = QStringLiteral(".Sevrinto.ini.%1-0badf00d.sevrinto-tmp").arg(Gone);
    const QString ownOld = QStringLiteral(".list.znl.%1-00000001.sevrinto-tmp").arg(::getpid());
    const QString liveOld = QStringLiteral(".list.znl.1-00000002.sevrinto-tmp");
    const QString liveRecent = QStringLiteral(".list.znl.1-00000003.sevrinto-tmp");
    const QString notOurs = QStringLiteral(".list.znl.1-00000004.tmp");
    for (const QString &name : {deadOwner, ownOld, liveOld, liveRecent, notOurs})
        writeFile(dir.filePath(name), "half");
    // Two hours old: no save takes that long, whoever runs as process 1 now.
    struct utimbuf old {};
    old.actime = old.modtime = ::time(nullptr) - 7200;
    ::utime(QFile::encodeName(dir.filePath(liveOld)).constData(), &old);
    // A lock left by a crashed writer (an older version locked the settings file).
    writeFile(at("Sevrinto.ini.lock"), QByteArray::number(Gone) + "\nsevrinto\nnowhere\n");
    ::utime(QFile::encodeName(at("Sevrinto.ini.lock")).constData(), &old);

    sev::SettingTexts texts;
    texts.fill(QStringLiteral("clRed"));
    const std::optional<sev::Error> error = sev::SettingsStore(at("Sevrinto.ini")).writeAll(texts);
    EXPECT_FALSE(error.has_value()) << (error ? sev::errorText(*error).toStdString() : std::string());
    EXPECT_EQ(errorText([&] { saveLines(noteLinesOfSize(100), at("list.znl")); }), QString());

    QStringList remaining = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    remaining.sort();
    QStringList expected{QStringLiteral("Sevrinto.ini"), QStringLiteral("list.znl"), liveRecent, notOurs};
    expected.sort();
    EXPECT_EQ(remaining, expected) << "only a recent file of a running process and files of other "
                                      "programs stay";
}

// replaceFile through a link writes the file it points to, keeps the link a link and keeps the
// target's mode of 0640.
TEST(FileSave, LinksStayLinksAndPermissionsStay)
{
    QTemporaryDir dir(scratchDir() + QStringLiteral("/link-XXXXXX"));
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    const QString real = dir.filePath(QStringLiteral("real/mimeapps.list"));
    const QString link = dir.filePath(QStringLiteral("mimeapps.list"));
    writeFile(real, "[Default Applications]\n");
    ::chmod(QFile::encodeName(real).constData(), 0640);
    ASSERT_TRUE(QFile::link(QStringLiteral("real/mimeapps.list"), link));

    EXPECT_FALSE(sev::replaceFile(link, "new\n").has_value());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(real), QByteArray("new\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    // The mask 07777 also covers the setuid, setgid and sticky bits, so none may be added.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A dangling link gets the file it names.
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/new.txt"), dangling));
    EXPECT_FALSE(sev::replaceFile(dangling, "x").has_value());
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("real/new.txt"))), QByteArray("x"));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
}
