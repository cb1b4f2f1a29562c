/*
 * Ties the document's journal to the window. The constructor starts a journal writer in the given
 * folder, routes its failures back to the window's thread, and has the journal refresh the title
 * on every change. offerRecovery runs once the window is up and either reports a start failure or
 * replays journals left by other runs. mayDiscardWork guards replacing or closing the list, the
 * file and selection calls pass through to the journal, and closingNormally discards it.
 */
#include "ui/WorkKeeper.h"

#include "document/EditHistory.h"
#include "document/Journal.h"
#include "document/JournalWriter.h"
#include "document/NoteList.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/ErrorText.h"
#include "ui/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

#include <utility>

namespace sev {

namespace {
enum RecoveryAnswer { Restore, Delete, AskLater };
enum SaveAnswer { Save, DontSave, Cancel };

struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::WorkKeeper)
};

// A moment as the interface's language writes dates: Turkish as the program
// always has, English as the user's English locale does (the American one
// when the system's locale is Turkish).
QString dateText(const QDateTime &when)
{
    // Turkish uses a fixed pattern. English uses the system locale's short format, falling back to
    // US English when the system language is anything else.
    if (interfaceLanguage() == Language::Turkish)
        return QLocale(QLocale::Turkish).toString(when, QStringLiteral("dd.MM.yyyy HH:mm"));
    QLocale locale = QLocale::system();
    if (locale.language() != QLocale::English)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(when, QLocale::ShortFormat);
}
} // namespace

QString recoveryQuestion(qsizetype notes, const QString &date)
{
    return Words::tr("Kaydedilmemiş bir çalışma bulundu (%1 nota, %2 tarihli). Geri yüklensin mi?")
        .arg(notes)
        .arg(date);
}

QString saveQuestion()
{
    return Words::tr("Değişiklikler kaydedilsin mi?");
}

QString journalFailureText(const Error &error, const QString &folder)
{
    // A save error gets the save-failure wording; any other error uses its own reason text.
    const QString why = error.save() ? saveFailureText(*error.save()) : error.reason();
    return Words::tr("Kaydedilmemiş çalışma korunamıyor: %1 (%2).\n"
                                                     "Çalmaya ve kayda devam edebilirsiniz; ancak program "
                                                     "beklenmedik biçimde kapanırsa kaydedilmemiş notalar geri "
                                                     "gelmez.")
        .arg(why, QDir::toNativeSeparators(folder));
}

WorkKeeper::WorkKeeper(NoteList &list, EditHistory &history, const QString &journalFolder, Hooks hooks)
    : m_list(list), m_history(history), m_hooks(std::move(hooks)),
      m_baseTitle(m_hooks.owner ? m_hooks.owner->windowTitle() : QString()), m_journalFolder(journalFolder),
      m_mailbox(std::make_unique<QObject>())
{
    std::unique_ptr<JournalWriter> writer;
    // An empty folder means no writer at all, and no start failure either.
    if (!journalFolder.isEmpty())
        writer = JournalWriter::start(journalFolder, &m_startFailure);
    if (writer) {
        QObject *mailbox = m_mailbox.get();
        writer->setFailureCallback([this, mailbox](const Error &error) {
            // The writer reports from its own thread, and the queued call runs journalFailed on
            // the mailbox's thread instead.
            QMetaObject::invokeMethod(mailbox, [this, error] { journalFailed(error); }, Qt::QueuedConnection);
        });
    }
    // The journal is made even without a writer, so the other methods can always call through
    // m_journal.
    m_journal = std::make_unique<DocumentJournal>(m_list, m_history, std::move(writer));
    m_journal->setChangedCallback([this] { refreshTitle(); });
}

WorkKeeper::~WorkKeeper() = default;

void WorkKeeper::journalFailed(const Error &error)
{
    // Once: a disk that is full stays full for every note that follows.
    if (m_failureTold)
        return;
    m_failureTold = true;
    dialogs().messageBox(m_hooks.owner, journalFailureText(error, m_journalFolder), QStringLiteral("UYARI"),
                         MsgButtons::Ok, MsgIcon::Warning);
}

void WorkKeeper::offerRecovery()
{
    if (!m_journal->active()) {
        // exchange clears the stored failure, so a second call reports nothing.
        if (m_startFailure)
            journalFailed(*std::exchange(m_startFailure, std::nullopt));
        return;
    }
    const QString folder = QFileInfo(m_journal->path()).absolutePath();
    auto orphans = OrphanJournal::claimAll(folder);
    for (auto &orphan : orphans) {
        RecoveredWork work = replayJournal(orphan->read());
        // A journal whose work was all saved, or that holds nothing it can
        // read, has nothing to offer.
        if (!work.readable || !work.modified) {
            orphan->remove();
            continue;
        }
        const QString date = dateText(orphan->lastWritten());
        const int answer = dialogs().askChoice(
            m_hooks.owner, recoveryQuestion(work.list->count(), date), Words::tr("UYARI"),
            {Words::tr("Geri Yükle"), Words::tr("Sil"), Words::tr("Sonra Sor")}, Restore, AskLater, MsgIcon::Warning);
        // Only Delete and Restore act; any other answer leaves the journal for a later start.
        if (answer == Delete) {
            orphan->remove();
            continue;
        }
        if (answer != Restore)
            continue;
        // The order is restore, then flush, then remove the orphan: until the flush, the old
        // journal is still the only written copy of the work.
        m_journal->restore(work);
        // The restored work is in this program's journal now.
        m_journal->flush();
        orphan->remove();
        if (m_hooks.select)
            m_hooks.select(work.selection);
        if (m_hooks.showStatus && work.lostBytes > 0)
            m_hooks.showStatus(Words::tr("Çalışma geri yüklendi; kaydın son %1 baytı yarım kaldığından okunamadı.")
                                   .arg(work.lostBytes));
        // One piece of work at a time: the others are offered at the next start.
        break;
    }
}

bool WorkKeeper::mayDiscardWork()
{
    if (!m_history.isModified())
        return true;
    const int answer = dialogs().askChoice(m_hooks.owner, saveQuestion(), Words::tr("UYARI"),
                                           {Words::tr("Kaydet"), Words::tr("Kaydetme"), Words::tr("İptal")}, Save,
                                           Cancel, MsgIcon::Warning);
    if (answer == DontSave)
        return true;
    // Cancel, or any other answer, keeps the work.
    if (answer != Save)
        return false;
    // Saved as Save does; a save cancelled or refused throws nothing away.
    if (!runCommand(m_hooks.owner, [this] {
            if (m_hooks.save)
                m_hooks.save();
        }))
        return false;
    // The history decides, not the hook: a cancelled Save dialog, or no save hook at all, leaves
    // the list modified and so returns false.
    return !m_history.isModified();
}

void WorkKeeper::fileOpened(const QString &fileName)
{
    m_journal->fileOpened(fileName);
}

void WorkKeeper::fileSaved(const QString &fileName)
{
    m_journal->fileSaved(fileName);
}

const QString &WorkKeeper::fileName() const
{
    return m_journal->fileName();
}

void WorkKeeper::selectionChanged(qsizetype row)
{
    m_journal->selectionChanged(row);
}

void WorkKeeper::refreshTitle()
{
    if (!m_hooks.owner)
        return;
    QString title = m_baseTitle;
    const QString &file = m_journal->fileName();
    if (!file.isEmpty()) {
        // The program's name and version stay first, the file takes the web address's place.
        const qsizetype dash = title.indexOf(QStringLiteral(" - "));
        // A base "Name v1 - site" with the file "/tmp/a.znl" gives "Name v1 - a.znl", plus " *"
        // while modified. A base without " - " gets the file name appended to the whole title.
        title = (dash >= 0 ? title.left(dash) : title) + QStringLiteral(" - ") + QFileInfo(file).fileName();
    }
    if (m_history.isModified())
        title += QStringLiteral(" *");
    m_hooks.owner->setWindowTitle(title);
}

void WorkKeeper::closingNormally()
{
    // The journal's file goes, so offerRecovery at the next start has nothing from this run.
    m_journal->discard();
}

} // namespace sev
