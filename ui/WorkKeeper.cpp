#include "ui/WorkKeeper.h"

#include "document/EditHistory.h"
#include "document/Journal.h"
#include "document/JournalWriter.h"
#include "document/NoteList.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/Language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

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

WorkKeeper::WorkKeeper(NoteList &list, EditHistory &history, const QString &journalFolder, Hooks hooks)
    : m_list(list), m_history(history), m_hooks(std::move(hooks)),
      m_baseTitle(m_hooks.owner ? m_hooks.owner->windowTitle() : QString())
{
    std::unique_ptr<JournalWriter> writer;
    if (!journalFolder.isEmpty())
        writer = JournalWriter::start(journalFolder);
    m_journal = std::make_unique<DocumentJournal>(m_list, m_history, std::move(writer));
    m_journal->setChangedCallback([this] { refreshTitle(); });
}

WorkKeeper::~WorkKeeper() = default;

void WorkKeeper::offerRecovery()
{
    if (!m_journal->active())
        return;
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
        if (answer == Delete) {
            orphan->remove();
            continue;
        }
        if (answer != Restore)
            continue;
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
    if (answer != Save)
        return false;
    // Saved as Save does; a save cancelled or refused throws nothing away.
    if (!runCommand(m_hooks.owner, [this] {
            if (m_hooks.save)
                m_hooks.save();
        }))
        return false;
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
        title = (dash >= 0 ? title.left(dash) : title) + QStringLiteral(" - ") + QFileInfo(file).fileName();
    }
    if (m_history.isModified())
        title += QStringLiteral(" *");
    m_hooks.owner->setWindowTitle(title);
}

void WorkKeeper::closingNormally()
{
    m_journal->discard();
}

} // namespace sev
