// Work is never thrown away unasked: closing, New and Open with unsaved
// changes ask whether to save them, the title marks them, and work a program
// that ended without saving left in its journal is offered back at start.
#include "document/EditHistory.h"
#include "document/Journal.h"
#include "document/JournalWriter.h"
#include "document/NoteList.h"
#include "music/NoteTable.h"
#include "tests/support/WindowFixture.h"
#include "ui/NoteListView.h"
#include "ui/Language.h"
#include "ui/WorkKeeper.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

#include <csignal>
#include <sys/resource.h>

using namespace sev;
using namespace sevtest;

namespace {

enum SaveAnswer { Save = 0, DontSave = 1, Cancel = 2 };
enum RecoveryAnswer { Restore = 0, Delete = 1, AskLater = 2 };

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Work : public WindowFixture {
protected:
    void SetUp() override
    {
        journalFolder = dir.path() + QStringLiteral("/state");
        writeBytes(path("a.znl"), "05=100\r\n06=200\r\n");
        writeBytes(path("b.znl"), "01=1\r\n");
        openWindow();
    }
    void openFile(const char *name)
    {
        dialogs.fileNames.push_back(path(name));
        form->runMenuCommand(QStringLiteral("open-list"));
    }
    // A change made as the change panel makes it.
    void change() { form->history().applyChange(0, noteTable()[2].displayLine); }
    QStringList journals() const
    {
        return QDir(journalFolder).entryList({QStringLiteral("*.sevj")}, QDir::Files);
    }
};

} // namespace

TEST_F(Work, ClosingNewAndOpenAskBeforeUnsavedChangesGoAndDoAsAnswered)
{
    // Each command with each answer, from the same state: a.znl open and
    // its first line changed.
    struct Command {
        const char *name;
        std::function<void()> run;
        // What the command leaves when it went ahead.
        std::function<void()> checkDone;
    };
    const std::vector<Command> commands{
        {"close", [this] { form->close(); }, [this] { EXPECT_FALSE(form->isVisible()); }},
        {"new", [this] { form->runGuarded([this] { form->document().newList(); }); },
         [this] { EXPECT_EQ(notes(), QStringList()); }},
        {"open", [this] { openFile("b.znl"); }, [this] { EXPECT_EQ(notes(), QStringList({"01=1"})); }},
    };
    struct Answer {
        const char *name;
        int answer;
        QString saveDialogAnswer; // for Kaydet: the name the save dialog gives ("" = cancelled)
        bool goesAhead;
        bool fileSaved;
    };
    const QString aPath = path("a.znl");
    const std::vector<Answer> answers{
        {"Kaydet", Save, aPath, true, true},
        {"Kaydet, save dialog cancelled", Save, QString(), false, false},
        {"Kaydetme", DontSave, QString(), true, false},
        {"İptal", Cancel, QString(), false, false},
    };
    for (const Command &c : commands) {
        for (const Answer &a : answers) {
            SCOPED_TRACE(std::string(c.name) + " / " + a.name);
            writeBytes(aPath, "05=100\r\n06=200\r\n");
            if (!form->isVisible())
                form->show();
            dialogs.fileNames.clear(); // a name an answer left unused
            if (form->history().isModified())
                dialogs.choiceAnswers.push_back(DontSave); // what the previous round left
            openFile("a.znl");
            dialogs.choiceQuestions.clear();
            dialogs.requests.clear();
            change();
            ASSERT_TRUE(form->history().isModified());

            dialogs.choiceAnswers.push_back(a.answer);
            if (a.answer == Save)
                dialogs.fileNames.push_back(a.saveDialogAnswer);
            c.run();

            ASSERT_EQ(dialogs.choiceQuestions.size(), 1);
            const AskedChoice &q = dialogs.choiceQuestions[0];
            EXPECT_EQ(q.text, QString::fromUtf8("Değişiklikler kaydedilsin mi?"));
            EXPECT_EQ(q.buttons, QStringList({QStringLiteral("Kaydet"), QStringLiteral("Kaydetme"),
                                               QString::fromUtf8("İptal")}));
            EXPECT_EQ(q.defaultButton, Save);
            EXPECT_EQ(q.escape, Cancel);
            if (a.answer == Save) {
                // Save as Save does, its dialog offering the file the list came from.
                ASSERT_FALSE(dialogs.requests.isEmpty());
                EXPECT_EQ(dialogs.requests.first().initialName, aPath);
            }
            EXPECT_EQ(readAll(aPath), a.fileSaved ? QByteArray("02=100\r\n06=200\r\n") : QByteArray("05=100\r\n06=200\r\n"));
            if (a.goesAhead) {
                c.checkDone();
            } else {
                // Everything as it was.
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(notes(), QStringList({"02=100", "06=200"}));
                EXPECT_TRUE(form->history().isModified());
                EXPECT_TRUE(form->history().canUndo());
            }
        }
    }
}

TEST_F(Work, WithoutUnsavedChangesNothingAsksAboutSaving)
{
    openFile("a.znl");
    openFile("b.znl"); // an opened list has no changes
    EXPECT_EQ(notes(), QStringList({"01=1"}));
    change();
    dialogs.fileNames.push_back(path("c.znl"));
    form->runGuarded([this] { form->document().saveList(); });
    dialogs.answers.push_back(MsgResult::Yes); // New's own question about a list that is not empty
    form->runGuarded([this] { form->document().newList(); });
    EXPECT_EQ(notes(), QStringList());
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.choiceQuestions.isEmpty());
    // Closed normally with nothing unsaved: the journal went.
    EXPECT_TRUE(journals().isEmpty());
}

TEST_F(Work, TheTitleNamesTheFileAndMarksUnsavedChanges)
{
    const QString base = form->windowTitle();
    const QString program = base.left(base.indexOf(QStringLiteral(" - ")));
    ASSERT_TRUE(program.startsWith(QStringLiteral("Sevrinto v")));
    openFile("a.znl");
    EXPECT_EQ(form->windowTitle(), program + QStringLiteral(" - a.znl"));
    change();
    EXPECT_EQ(form->windowTitle(), program + QStringLiteral(" - a.znl *"));
    form->runMenuCommand(QStringLiteral("undo"));
    EXPECT_EQ(form->windowTitle(), program + QStringLiteral(" - a.znl"));
    form->runMenuCommand(QStringLiteral("redo"));
    dialogs.fileNames.push_back(path("c.znl"));
    form->runGuarded([this] { form->document().saveList(); });
    EXPECT_EQ(form->windowTitle(), program + QStringLiteral(" - c.znl"));
    dialogs.answers.push_back(MsgResult::Yes);
    form->runGuarded([this] { form->document().newList(); });
    EXPECT_EQ(form->windowTitle(), base);
    form->history().appendRecorded(QStringLiteral("05=0"), noteTable()[5].displayLine, true);
    EXPECT_EQ(form->windowTitle(), base + QStringLiteral(" *"));
}

namespace {

// A journal as a program leaves it when it is killed: work on a.znl, not saved.
void leaveJournal(const QString &folder, const QString &fileName, bool saved)
{
    NoteList list;
    EditHistory history(list);
    DocumentJournal journal(list, history, JournalWriter::start(folder));
    list.assign({QStringLiteral("05=100"), QStringLiteral("06=200")});
    journal.fileOpened(fileName);
    history.appendRecorded(QStringLiteral("03=40"), QString::fromUtf8("Mİ-2 kendi (03)"), true);
    list.setMarks({0, 1});
    journal.selectionChanged(2);
    if (saved)
        journal.fileSaved(fileName);
    journal.flush();
}

} // namespace

TEST_F(Work, WorkLeftInAJournalComesBackWithItsListsSelectionFileAndUnsavedState)
{
    leaveJournal(journalFolder, path("a.znl"), false);
    ASSERT_EQ(journals().size(), 2u); // the window's own and the one left
    // The power went while a record was being written: its first bytes are there.
    for (const QString &name : journals()) {
        QFile f(journalFolder + QLatin1Char('/') + name);
        if (f.size() > 100) { // not the window's own, which holds an empty list
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("\x20\x00\x00", 3);
        }
    }
    dialogs.choiceAnswers.push_back(Restore);
    form->work().offerRecovery();

    ASSERT_EQ(dialogs.choiceQuestions.size(), 1);
    const AskedChoice &q = dialogs.choiceQuestions[0];
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(
                                       "^Kaydedilmemiş bir çalışma bulundu \\(3 nota, \\d\\d\\.\\d\\d\\.\\d{4} "
                                       "\\d\\d:\\d\\d tarihli\\)\\. Geri yüklensin mi\\?$"))
                    .match(q.text)
                    .hasMatch())
        << q.text.toStdString();
    EXPECT_EQ(q.buttons, QStringList({QString::fromUtf8("Geri Yükle"), QStringLiteral("Sil"), QStringLiteral("Sonra Sor")}));
    EXPECT_EQ(q.defaultButton, Restore);

    EXPECT_EQ(notes(), QStringList({"05=100", "06=200", "03=40"}));
    EXPECT_EQ(form->notes().displayLine(2), QString::fromUtf8("Mİ-2 kendi (03)"));
    EXPECT_EQ(form->notes().marks(), (LoopMarks{0, 1}));
    EXPECT_EQ(form->ui().noteListView->selectedIndex(), 2);
    EXPECT_EQ(form->ui().noteCountLabel->text(), QString::fromUtf8("Toplam Nota Sayısı : 3"));
    EXPECT_TRUE(form->history().isModified());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - a.znl *")));
    EXPECT_EQ(form->statusText(),
              QString::fromUtf8("Çalışma geri yüklendi; kaydın son 3 baytı yarım kaldığından okunamadı."));
    // Only this window's journal is left, and it holds the work now.
    ASSERT_EQ(journals().size(), 1u);
    form->work().journal().flush();
    EXPECT_EQ(replayJournal(readAll(form->work().journal().path())).list->count(), 3);

    // The next Save offers the file it belonged to.
    dialogs.fileNames.push_back(path("a.znl"));
    form->runGuarded([this] { form->document().saveList(); });
    EXPECT_EQ(dialogs.requests.last().initialName, path("a.znl"));
    EXPECT_EQ(readAll(path("a.znl")), QByteArray("05=100\r\n06=200\r\n03=40\r\n"));
    EXPECT_FALSE(form->history().isModified());
}

TEST_F(Work, LeftWorkDeletedOrAskedForLaterAndSavedWorkNotOffered)
{
    leaveJournal(journalFolder, path("a.znl"), false);
    // Later: nothing changes, and the next start asks again.
    form->work().offerRecovery();
    ASSERT_EQ(dialogs.choiceQuestions.size(), 1);
    EXPECT_EQ(dialogs.choiceQuestions[0].escape, AskLater);
    EXPECT_EQ(notes(), QStringList());
    EXPECT_EQ(journals().size(), 2u);
    dialogs.choiceAnswers.push_back(Delete);
    form->work().offerRecovery();
    ASSERT_EQ(dialogs.choiceQuestions.size(), 2);
    EXPECT_EQ(notes(), QStringList());
    EXPECT_EQ(journals().size(), 1u);
    form->work().offerRecovery();
    EXPECT_EQ(dialogs.choiceQuestions.size(), 2);

    // Work that was saved before its program ended has nothing to offer;
    // its journal is cleared away.
    leaveJournal(journalFolder, path("a.znl"), true);
    form->work().offerRecovery();
    EXPECT_EQ(dialogs.choiceQuestions.size(), 2);
    EXPECT_EQ(journals().size(), 1u);

    // A damaged journal is no work either, and stops nothing.
    writeBytes(journalFolder + QStringLiteral("/journal-1-bad.sevj"), "SEVJRNL1\xff\xff\xff\xff garbage");
    form->work().offerRecovery();
    EXPECT_EQ(dialogs.choiceQuestions.size(), 2);
    EXPECT_EQ(journals().size(), 1u);
}

TEST_F(Work, InEnglishTheQuestionsTheirButtonsAndTheDateAreEnglish)
{
    struct BackToTurkish {
        ~BackToTurkish() { setInterfaceLanguage(Language::Turkish); }
    } back;
    leaveJournal(journalFolder, path("a.znl"), false);
    ASSERT_TRUE(setInterfaceLanguage(Language::English));
    dialogs.choiceAnswers.push_back(AskLater);
    form->work().offerRecovery();
    openFile("a.znl");
    change();
    dialogs.choiceAnswers.push_back(Cancel);
    const bool discarded = form->work().mayDiscardWork();
    setInterfaceLanguage(Language::Turkish);

    EXPECT_FALSE(discarded);
    ASSERT_EQ(dialogs.choiceQuestions.size(), 2);
    const AskedChoice &recovery = dialogs.choiceQuestions[0];
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Unsaved work was found \\(3 notes, from (.+)\\)\\. Restore it\\?$"))
            .match(recovery.text);
    ASSERT_TRUE(m.hasMatch()) << recovery.text.toStdString();
    // The date is written the English way, not the Turkish "17.12.2026 21:05".
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} ")).match(m.captured(1)).hasMatch())
        << m.captured(1).toStdString();
    EXPECT_EQ(recovery.title, QStringLiteral("WARNING"));
    EXPECT_EQ(recovery.buttons, QStringList({QStringLiteral("Restore"), QStringLiteral("Delete"),
                                             QStringLiteral("Ask Later")}));
    const AskedChoice &save = dialogs.choiceQuestions[1];
    EXPECT_EQ(save.text, QStringLiteral("Save the changes?"));
    EXPECT_EQ(save.buttons, QStringList({QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}));
}

namespace {

// A window whose journal folder each test chooses.
class JournalTrouble : public WindowFixture {
protected:
    void record(std::initializer_list<Qt::Key> keys)
    {
        if (!form->ui().autoRecord->isChecked())
            form->ui().autoRecord->click();
        for (Qt::Key k : keys)
            QTest::keyClick(form.get(), k);
    }
    // The journal's thread is done, and what it told the window arrived.
    void settle()
    {
        form->work().journal().flush();
        QCoreApplication::processEvents();
    }
    QString expectedText(const char *reason) const
    {
        return QString::fromUtf8("Kaydedilmemiş çalışma korunamıyor: %1 (%2).\nÇalmaya ve kayda devam edebilirsiniz; "
                                 "ancak program beklenmedik biçimde kapanırsa kaydedilmemiş notalar geri gelmez.")
            .arg(QString::fromUtf8(reason), journalFolder);
    }
};

// Files may grow only so far while it lives; a write past that fails
// (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
};

} // namespace

TEST_F(JournalTrouble, AStateFolderThatCannotBeMadeIsSaidOnceAndRecordingGoesOn)
{
    // A file stands where the state folder's parent should be.
    writeBytes(path("state"), "not a folder");
    journalFolder = path("state") + QStringLiteral("/Sevrinto");
    openWindow();
    EXPECT_FALSE(form->work().journal().active());
    form->work().offerRecovery();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, expectedText("Yolun bir parçası klasör değil"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("UYARI"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);

    record({Qt::Key_A, Qt::Key_S, Qt::Key_D});
    form->work().offerRecovery();
    EXPECT_EQ(form->notes().count(), 3);
    EXPECT_EQ(sink.calls.size(), 3u);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(JournalTrouble, AWriteThatFailsLaterIsSaidOnceAndRecordingGoesOn)
{
    journalFolder = path("state");
    openWindow();
    form->work().offerRecovery();
    record({Qt::Key_A});
    settle();
    ASSERT_TRUE(dialogs.messages.isEmpty());
    const QString journal = form->work().journal().path();
    const qint64 size = QFileInfo(journal).size();
    ASSERT_GT(size, 0);
    {
        // Room for a record or two more, then the disk is as good as full.
        const FileSizeLimit limit(rlim_t(size + 24));
        record({Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G});
        settle();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text, expectedText("Dosya boyutu sınırı aşıldı"));
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
        // Every note after it plays and is recorded; nothing more is said.
        record({Qt::Key_H, Qt::Key_J});
        settle();
    }
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(form->notes().count(), 7);
    EXPECT_EQ(sink.calls.size(), 7u);
    // What reached the disk brings back the notes before the failure.
    const RecoveredWork kept = replayJournal(readAll(journal));
    EXPECT_GE(kept.list->count(), 1);
    EXPECT_LT(kept.list->count(), 7);
    EXPECT_EQ(kept.list->noteLines(), notes().mid(0, kept.list->count()));
}
