/*
 * Creates and writes this program's journal and finds journals left by programs that ended.
 * `start` creates the lock file and locks it before it makes the journal, then writes and syncs
 * the file mark, then starts the writer thread. `append`, `replaceWith` and `flush` share one
 * queue with that thread through `m_mutex`, and `m_queued` and `m_durable` count items so that
 * `flush` knows when its items are on the disk. `claimAll` uses the same lock files to tell which
 * journals belong to nobody, and keeps each one locked while its object lives.
 */
#include "document/JournalWriter.h"

#include "base/AtomicFile.h"
#include "document/Journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sev {

namespace {

const QString kPrefix = QStringLiteral("journal-");
const QString kSuffix = QStringLiteral(".sevj");
const QString kLockSuffix = QStringLiteral(".lock");

QString lockPathOf(const QString &journalPath)
{
    return journalPath.left(journalPath.size() - kSuffix.size()) + kLockSuffix;
}

int openFile(const QString &path, int flags)
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of any child process; the 0600 mode only matters when
        // O_CREAT makes the file. A call cut short by a signal is retried.
        fd = ::open(native.constData(), flags | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of it; false (errno set) when it could not.
bool writeAll(int fd, const char *p, std::size_t n)
{
    // `write` may take fewer bytes than asked, so the loop goes on from where it stopped until all
    // `n` are written.
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

bool takeLock(int fd)
{
    int r;
    do {
        // LOCK_NB makes the call fail at once when another process holds the lock, instead of
        // waiting for it.
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    // Setting -1 makes a second close a no-op, as when the destructor runs after `removeFiles`.
    fd = -1;
}

} // namespace

QString journalFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative state folder is not meant for us: it is ignored, as the
    // desktop's other per-user folders are.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Sevrinto");
}

// ------------------------------------------------------------ JournalWriter

std::unique_ptr<JournalWriter> JournalWriter::start(const QString &folder, std::optional<Error> *error)
{
    // The lambda returns nullptr, which becomes the empty unique_ptr the function returns.
    auto fail = [error, &folder](int systemError) {
        if (error)
            *error = Error(ErrorKind::FileCreate, folder, SaveFailure{SaveFailure::Step::Open, systemError, false, {}});
        return nullptr;
    };
    // errno is cleared so that a failed mkpath that set no system error can be told apart and
    // reported as EACCES.
    errno = 0;
    if (!QDir().mkpath(folder)) {
        // The system's answer for the part of the path that failed; a
        // part that is there already is a file in a folder's place.
        const int e = errno;
        return fail(e == 0 ? EACCES : e == EEXIST ? ENOTDIR : e);
    }
    // A name taken already (EEXIST on either file) is retried with a new random part; after 16
    // clashes the start fails with EEXIST.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString base = folder + QLatin1Char('/') + kPrefix + QString::number(::getpid()) + QLatin1Char('-')
                             + QString::number(QRandomGenerator::global()->generate(), 16);
        const QString path = base + kSuffix;
        const QString lockPath = base + kLockSuffix;
        // The lock first: a journal is never seen without its owner's lock.
        int lockFd = openFile(lockPath, O_RDWR | O_CREAT | O_EXCL);
        if (lockFd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        if (!takeLock(lockFd)) {
            const int e = errno;
            closeFd(lockFd);
            // The new lock file is removed so that it does not stay behind without a journal.
            QFile::remove(lockPath);
            return fail(e);
        }
        // O_APPEND sends every write to the end of the file; O_EXCL refuses a journal that is
        // already there.
        int fd = openFile(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND);
        if (fd < 0) {
            const int e = errno;
            QFile::remove(lockPath);
            closeFd(lockFd);
            if (e == EEXIST)
                continue;
            return fail(e);
        }
        const QByteArray mark = journalFileMark();
        // The mark is synced before any record can follow it, so a journal on the disk begins with
        // the mark.
        if (!writeAll(fd, mark.constData(), std::size_t(mark.size())) || ::fdatasync(fd) != 0) {
            const int e = errno;
            closeFd(fd);
            QFile::remove(path);
            QFile::remove(lockPath);
            closeFd(lockFd);
            return fail(e);
        }
        return std::unique_ptr<JournalWriter>(new JournalWriter(path, lockPath, fd, lockFd));
    }
    return fail(EEXIST);
}

JournalWriter::JournalWriter(QString path, QString lockPath, int fd, int lockFd)
    : m_path(std::move(path)), m_lockPath(std::move(lockPath)), m_fd(fd), m_lockFd(lockFd)
{
    // The thread starts only once every descriptor is set, because `run` uses `m_fd` at once.
    m_thread = std::thread([this] { run(); });
}

JournalWriter::~JournalWriter()
{
    // The thread is stopped and joined first, so that it is not writing to a descriptor that is
    // being closed.
    stop();
    closeFd(m_fd);
    closeFd(m_lockFd);
}

void JournalWriter::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // `m_stop` is set under the mutex so that the thread's wait sees it; anything queued
        // before this is still written.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void JournalWriter::append(QByteArray bytes)
{
    {
        std::lock_guard lock(m_mutex);
        // Once stopping, new bytes are dropped, so nothing queued is left unwritten.
        if (m_stop)
            return;
        m_queue.push_back({std::move(bytes), false});
        ++m_queued;
    }
    m_wake.notify_one();
}

void JournalWriter::replaceWith(QByteArray wholeFile)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return;
        m_queue.push_back({std::move(wholeFile), true});
        ++m_queued;
    }
    m_wake.notify_one();
}

void JournalWriter::flush()
{
    std::unique_lock lock(m_mutex);
    // Only the items queued up to now are waited for. `m_hurry` cuts the thread's batching wait
    // short.
    const std::uint64_t target = m_queued;
    m_hurry = true;
    m_wake.notify_one();
    m_written.wait(lock, [&] { return m_durable >= target; });
}

std::optional<Error> JournalWriter::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void JournalWriter::setFailureCallback(std::function<void(const Error &)> failed)
{
    std::lock_guard lock(m_mutex);
    m_failed = std::move(failed);
}

void JournalWriter::removeFiles()
{
    // The lock is closed last, so no other program can claim the journal before both files are
    // gone.
    stop();
    closeFd(m_fd);
    QFile::remove(m_path);
    QFile::remove(m_lockPath);
    closeFd(m_lockFd);
}

void JournalWriter::run()
{
    std::unique_lock lock(m_mutex);
    // After a failed write the file is no longer the list's whole story:
    // nothing is appended to it until a snapshot replaced it.
    bool broken = false;
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        // A wake with an empty queue can only come from `m_stop`, and nothing is left to write.
        if (m_queue.empty())
            break; // stopping, and everything is written
        // Records that come close together go in one write and one flush.
        m_wake.wait_for(lock, std::chrono::milliseconds(BatchMilliseconds), [&] { return m_stop || m_hurry; });
        m_hurry = false;
        std::deque<Item> batch;
        batch.swap(m_queue);
        // The swap and `upto` are taken under the same lock, so `upto` counts exactly the items in
        // `batch`.
        const std::uint64_t upto = m_queued;
        // The mutex is let go while writing so that `append` never waits for the disk.
        lock.unlock();

        QByteArray pending;
        std::optional<Error> failure;
        const auto failed = [this](SaveFailure::Step step, int systemError) {
            return Error(ErrorKind::FileCreate, m_path, SaveFailure{step, systemError, false, {}});
        };
        auto writePending = [&] {
            // While `broken` is set, appended bytes are dropped; only a replacement that succeeds
            // starts a whole file again.
            if (!pending.isEmpty() && !broken && !writeAll(m_fd, pending.constData(), std::size_t(pending.size()))) {
                failure = failed(SaveFailure::Step::Write, errno);
                broken = true;
            }
            pending.clear();
        };
        for (Item &item : batch) {
            if (!item.replace) {
                pending.append(item.bytes);
                continue;
            }
            // The appends queued before the replacement are written first, so the order of the
            // queue is kept.
            writePending();
            if (const std::optional<SaveFailure> why = replaceFile(m_path, item.bytes)) {
                failure = Error(ErrorKind::FileCreate, m_path, *why);
                broken = true;
                continue;
            }
            // Appends go on in the new file.
            closeFd(m_fd);
            // The file is reopened by its path so that later appends go to the file that now
            // stands there. A reopen that works clears `broken`.
            m_fd = openFile(m_path, O_WRONLY | O_APPEND);
            broken = m_fd < 0;
            if (broken)
                failure = failed(SaveFailure::Step::Open, errno);
        }
        writePending();
        // One fdatasync covers the whole batch.
        if (m_fd >= 0 && !broken && ::fdatasync(m_fd) != 0) {
            failure = failed(SaveFailure::Step::Sync, errno);
            broken = true;
        }

        lock.lock();
        // Only the first failure is kept and reported, and the callback runs with the mutex held.
        if (failure && !m_failure) {
            m_failure = failure;
            if (m_failed)
                m_failed(*m_failure);
        }
        // The count moves on even after a failure, so that `flush` returns rather than waiting for
        // ever.
        m_durable = upto;
        m_written.notify_all();
    }
    // Everything queued now counts as done, which wakes any `flush` still waiting at shutdown.
    m_durable = m_queued;
    m_written.notify_all();
}

// ------------------------------------------------------------ OrphanJournal

OrphanJournal::OrphanJournal(QString path, QString lockPath, int lockFd, QDateTime lastWritten)
    : m_path(std::move(path)), m_lockPath(std::move(lockPath)), m_lockFd(lockFd), m_lastWritten(std::move(lastWritten))
{
}

OrphanJournal::~OrphanJournal()
{
    closeFd(m_lockFd);
}

std::vector<std::unique_ptr<OrphanJournal>> OrphanJournal::claimAll(const QString &folder)
{
    std::vector<std::unique_ptr<OrphanJournal>> found;
    const QDir dir(folder);
    if (!dir.exists())
        return found;
    const QStringList names = dir.entryList({kPrefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const bool journal = name.endsWith(kSuffix);
        const bool lockFile = name.endsWith(kLockSuffix);
        if (!journal && !lockFile)
            continue;
        const QString base = dir.filePath(name.left(name.size() - (journal ? kSuffix : kLockSuffix).size()));
        const QString path = base + kSuffix;
        const QString lockPath = base + kLockSuffix;
        // A lock file whose journal exists is skipped: the pair is handled once, under the
        // journal's name.
        if (lockFile && QFileInfo::exists(path))
            continue; // seen with its journal
        // Without O_EXCL, a journal whose lock file is missing gets a new one, so it can still be
        // locked and claimed.
        int fd = openFile(lockPath, O_RDWR | O_CREAT);
        if (fd < 0)
            continue;
        if (!takeLock(fd)) {
            closeFd(fd); // its program runs
            continue;
        }
        const QFileInfo info(path);
        // Checked only after taking the lock, because the owner may have removed both files in
        // between.
        if (!info.exists()) {
            // A lock left without its journal (the owner ended between the two).
            QFile::remove(lockPath);
            closeFd(fd);
            continue;
        }
        // The open lock descriptor passes to the object, which holds the lock until it is
        // destroyed or `remove` is called.
        found.push_back(std::unique_ptr<OrphanJournal>(new OrphanJournal(path, lockPath, fd, info.lastModified())));
    }
    // Sorted by last modification, oldest first; a stable sort keeps journals with equal times in
    // directory order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a->lastWritten() < b->lastWritten(); });
    return found;
}

QByteArray OrphanJournal::read() const
{
    QFile f(m_path);
    // A file that cannot be opened gives no bytes; `replayJournal` turns those into work that is
    // not `readable`.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void OrphanJournal::remove()
{
    // The lock is let go only after both files are removed.
    QFile::remove(m_path);
    QFile::remove(m_lockPath);
    closeFd(m_lockFd);
}

} // namespace sev
