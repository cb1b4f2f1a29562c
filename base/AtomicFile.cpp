#include "base/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sev {

namespace {

constexpr std::string_view TempSuffix = ".sevrinto-tmp";

// A temporary file older than this is left over whatever its process id
// says (ids are reused, and a folder may be shared between machines); no
// save takes that long.
constexpr std::time_t StaleAfterSeconds = 3600;

SaveFailure failure(SaveFailure::Step step, int error, bool oldFileKept = false)
{
    SaveFailure f;
    f.step = step;
    f.systemError = error;
    f.oldFileKept = oldFileKept;
    return f;
}

} // namespace

void writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    if (const std::optional<SaveFailure> failed = replaceFile(path, bytes))
        throw Error(ErrorKind::FileCreate, path, *failed);
}

bool isSaveTemporaryName(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.'))
           && fileName.endsWith(QLatin1String(TempSuffix.data(), qsizetype(TempSuffix.size())));
}

#ifdef Q_OS_WIN

// Windows has no folder flush; QSaveFile renames with the system's replace
// call. Its commit does not look at a failed flush of its buffer, so the
// data is flushed and checked first, and it never falls back to writing in
// place.
std::optional<SaveFailure> replaceFile(const QString &path, QByteArrayView bytes)
{
    const bool existed = QFileInfo::exists(path);
    if (QFileInfo(path).isDir())
        return failure(SaveFailure::Step::Open, EISDIR);
    const auto platform = [](const QString &text, bool kept) {
        SaveFailure f = failure(SaveFailure::Step::Platform, 0, kept);
        f.platformText = text;
        return f;
    };
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return platform(file.errorString(), false);
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();
        return platform(why, existed);
    }
    if (!file.commit())
        return platform(file.errorString(), existed);
    return std::nullopt;
}

#else

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and says whether the system took it (a network file system
    // may report a failed write only here).
    int closeChecked()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }
private:
    int m_fd;
};

// ".<name>.<pid>-<hex>.sevrinto-tmp": the process id that wrote it.
bool parseTemporaryName(std::string_view name, long *pid)
{
    if (name.size() <= TempSuffix.size() + 1 || name.front() != '.' || !name.ends_with(TempSuffix))
        return false;
    name.remove_suffix(TempSuffix.size());
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    std::string_view tail = name.substr(dot + 1);
    const auto dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos)
        return false;
    long value = 0;
    for (char c : tail.substr(0, dash)) {
        if (c < '0' || c > '9' || value > 99999999)
            return false;
        value = value * 10 + (c - '0');
    }
    *pid = value;
    return true;
}

// Removes the temporary files of saves that never finished: their process is
// gone (or is this one, which has no other save running), or they are old.
void removeStaleTemporaries(const QByteArray &dir)
{
    DIR *d = ::opendir(dir.constData());
    if (!d)
        return;
    const std::time_t now = std::time(nullptr);
    const long self = long(::getpid());
    while (const dirent *e = ::readdir(d)) {
        long pid = 0;
        if (!parseTemporaryName(e->d_name, &pid))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const bool gone = pid <= 0 || pid == self || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        if (gone || now - st.st_mtime > StaleAfterSeconds)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// Where a save really goes: the file a symbolic link points to.
QString resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString target = info.canonicalFilePath();
    if (!target.isEmpty())
        return target;
    // A dangling link: the file it names is created.
    return info.symLinkTarget();
}

QByteArray temporaryName(const QByteArray &base)
{
    // Room for the decorations within the usual 255-byte name limit.
    const QByteArray kept = base.left(200);
    const quint32 random = QRandomGenerator::global()->generate();
    return '.' + kept + '.' + QByteArray::number(qint64(::getpid())) + '-'
           + QByteArray::number(random, 16).rightJustified(8, '0')
           + QByteArray(TempSuffix.data(), qsizetype(TempSuffix.size()));
}

bool writeAll(int fd, const char *data, qsizetype size, int *error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

std::optional<SaveFailure> replaceFile(const QString &path, QByteArrayView bytes)
{
    using Step = SaveFailure::Step;
    const QByteArray target = QFile::encodeName(resolvedTarget(path));
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash > 0 ? target.left(slash) : QByteArray("/");
    const QByteArray base = target.mid(slash + 1);
    if (base.isEmpty())
        return failure(Step::Open, EISDIR);

    struct stat old {};
    bool existed = false;
    if (::stat(target.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return failure(Step::Open, EISDIR);
        // A device or a pipe would be replaced by a plain file.
        if (!S_ISREG(old.st_mode))
            return failure(Step::NotRegularFile, 0);
        existed = true;
    }

    removeStaleTemporaries(dir);

    QByteArray temp;
    Descriptor fd;
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temp = dir + '/' + temporaryName(base);
        fd.reset(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    if (fd.get() < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS) {
            // Only the folder refuses; the file itself might be writable, but
            // rewriting it in place could leave it half written.
            return failure(Step::FolderRefuses, error, existed);
        }
        return failure(Step::Open, error, existed);
    }

    const auto fail = [&](Step step, int error) {
        fd.reset();
        ::unlink(temp.constData());
        return failure(step, error, existed);
    };

    if (existed) {
        // The new file keeps the old one's permissions (and, for root
        // saving someone else's file, its owner). Failing that is no loss.
        (void)::fchmod(fd.get(), old.st_mode & 07777);
        if (::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0))
            (void)::fchown(fd.get(), old.st_uid, old.st_gid);
    }

    int error = 0;
    if (!writeAll(fd.get(), bytes.data(), bytes.size(), &error))
        return fail(Step::Write, error);
    // The data reaches the disk before the name points to it: after a crash
    // the name holds the old file or the whole new one.
    while (::fsync(fd.get()) != 0) {
        if (errno != EINTR)
            return fail(Step::Sync, errno);
    }
    if (const int closeError = fd.closeChecked(); closeError != 0 && closeError != EINTR) {
        ::unlink(temp.constData());
        return failure(Step::Write, closeError, existed);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temp.constData());
        return failure(Step::Rename, renameError, existed);
    }
    // The rename itself is made durable with the folder.
    Descriptor folder(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0 && ::fsync(folder.get()) != 0 && errno != EINVAL && errno != EROFS
        && errno != ENOTSUP && errno != EBADF) {
        return failure(Step::FolderSync, errno);
    }
    return std::nullopt;
}

#endif

} // namespace sev
