#pragma once
// The journal's files and the thread that writes them.
//
// Journals live in $XDG_STATE_HOME/Sevrinto (~/.local/state/Sevrinto when
// that is unset), one per running program: "journal-<pid>-<random>.sevj"
// and beside it "….lock", which the program holds locked (flock) for as
// long as it runs. The lock, not the process id, tells whether the owner
// still runs: the system lets go of it the moment the process ends, however
// it ends, and a process id may be taken again by another program. A
// journal whose lock can be taken belongs to nobody and is offered back.
//
// The caller's thread only queues bytes; a thread of its own writes them
// and flushes them to the disk, every batch within a fraction of a second,
// so neither a key's sound nor a recorded pause ever waits for the disk.
#include "base/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sev {

// $XDG_STATE_HOME/Sevrinto, or ~/.local/state/Sevrinto.
QString journalFolder();

class JournalWriter {
public:
    // Starts a journal of this program in `folder` (made when missing) with
    // the file mark as its first bytes, and takes its lock. Null, with the
    // reason in `error`, when the folder or the file cannot be made.
    static std::unique_ptr<JournalWriter> start(const QString &folder, std::optional<Error> *error = nullptr);
    // Writes what is queued, stops the thread, lets go of the lock; the
    // files stay (removeFiles() takes them away).
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    const QString &path() const { return m_path; }

    // Appends bytes to the file (queued; returns at once).
    void append(QByteArray bytes);
    // Replaces the whole file by these bytes, atomically, after what was
    // queued before; later appends go to the new file.
    void replaceWith(QByteArray wholeFile);
    // Returns when everything queued so far is on the disk (or failed).
    void flush();
    // Stops writing and removes the journal and its lock.
    void removeFiles();
    // A write failed (a full disk): what follows is not kept. Why.
    std::optional<Error> failure() const;
    // Told on the writer's own thread, once, when the first write fails
    // (with failure()'s error). It must only hand the news on: it runs with
    // the writer's lock held.
    void setFailureCallback(std::function<void(const Error &)> failed);

    // How long the thread waits for more records after the first of a batch
    // before writing it (records close together go in one write and one flush).
    static constexpr int BatchMilliseconds = 100;

private:
    JournalWriter(QString path, QString lockPath, int fd, int lockFd);
    void run();
    void stop();

    struct Item {
        QByteArray bytes;
        bool replace = false;
    };
    QString m_path, m_lockPath;
    int m_fd = -1;
    int m_lockFd = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // to the thread: there is work, or stop
    std::condition_variable m_written; // to flush(): more is on the disk
    std::deque<Item> m_queue;
    std::uint64_t m_queued = 0;  // items queued so far
    std::uint64_t m_durable = 0; // items on the disk so far
    bool m_stop = false;
    bool m_hurry = false; // someone waits in flush(): no batching wait
    std::optional<Error> m_failure;
    std::function<void(const Error &)> m_failed;
    std::thread m_thread;
};

// A journal left by a program that no longer runs. While this object lives
// its lock is held, so that another program starting meanwhile does not
// offer the same work.
class OrphanJournal {
public:
    // Every journal in `folder` whose owner is gone, oldest first. Lock files
    // without a journal are removed on the way.
    static std::vector<std::unique_ptr<OrphanJournal>> claimAll(const QString &folder);
    ~OrphanJournal(); // lets go of the lock; the files stay
    OrphanJournal(const OrphanJournal &) = delete;
    OrphanJournal &operator=(const OrphanJournal &) = delete;

    const QString &path() const { return m_path; }
    // When it was last written to.
    const QDateTime &lastWritten() const { return m_lastWritten; }
    // Its bytes (empty when it cannot be read).
    QByteArray read() const;
    // Removes the journal and its lock.
    void remove();

private:
    OrphanJournal(QString path, QString lockPath, int lockFd, QDateTime lastWritten);
    QString m_path, m_lockPath;
    int m_lockFd = -1;
    QDateTime m_lastWritten;
};

} // namespace sev
