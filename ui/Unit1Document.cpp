// The note list commands: New, Open, Save, the text export, the selection
// coupling and the editing commands with the change panel.
#include "ui/Unit1.h"

#include "core/IntText.h"
#include "core/NoteTable.h"
#include "document/NoteEdits.h"
#include "document/NoteFile.h"
#include "document/NoteList.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/NoteListView.h"
#include "ui/QtEventPump.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace sev {

namespace {
// The filter lists both the upper-case and the lower-case extension.
const QString kNoteFilter = QStringLiteral("Zarvelo Nota Listesi (*.Znl *.znl)");
const QString kTextFilter = QStringLiteral("Metin Belgesi (*.txt)");

QString recordingQuestion()
{
    return QString::fromUtf8("Şu An Kayıt Modundasınız.\r\rKayıt İşlemini Otomatik Durdurmak ve "
                             "İşleme Devam Etmek İstiyormusunuz.");
}
} // namespace

void TForm1::showError(const QString &text, bool warningIcon)
{
    // The title is always "Hata"; warningIcon only swaps the error icon for the warning one.
    dialogs().messageBox(this, text, QStringLiteral("Hata"), MsgButtons::Ok,
                         warningIcon ? MsgIcon::Warning : MsgIcon::Error);
}

void TForm1::stopPlaybackFirst()
{
    // A command that changes the lists first ends a running all-notes walk
    // (it must not go on over a list that changed under it), then playback.
    m_notes->endWalk();
    // PAUSE_Click runs only when something is playing, so the call is harmless when idle.
    if (m_player.playing())
        PAUSE_Click();
}

void TForm1::focusList()
{
    // While the change panel is open, Kontroller is disabled, so focus is left where it is.
    if (ListBox1->isEnabled() && Kontroller->isEnabled())
        ListBox1->setFocus(Qt::OtherFocusReason);
}

bool TForm1::askToStopRecording()
{
    // In free mode, nothing is asked and recording is left running.
    if (m_state.FreeMode)
        return true;
    ModalScope modal;
    const MsgResult r = dialogs().messageBox(this, recordingQuestion(), QStringLiteral("UYARI"),
                                             MsgButtons::YesNo, MsgIcon::Warning);
    // Answering No cancels the command and recording goes on.
    if (r != MsgResult::Yes)
        return false;
    stopRecording();
    return true;
}

// ------------------------------------------------------------ New, Open, Save

void TForm1::newClick()
{
    // The question appears only when there are notes to lose; an empty list is cleared without
    // asking.
    if (m_notes->count() > 0) {
        ModalScope modal;
        const MsgResult r = dialogs().messageBox(
            this, QString::fromUtf8("Listedeki Notalar Temizlenecek. Devam mı?"), QStringLiteral("Yeni"),
            MsgButtons::YesNo, MsgIcon::Information);
        if (r != MsgResult::Yes)
            return;
    }
    stopPlaybackFirst();
    stopRecording();
    m_notes->clear();
    recountLabel();
    focusList();
}

void TForm1::mndosyaacExecute()
{
    // A command-line open skips the recording question and the file dialog, and uses the name
    // stored by openFromCommandLine.
    if (!m_state.CommandLineOpen && !askToStopRecording())
        return;
    QString fileName = m_openFileName;
    if (!m_state.CommandLineOpen) {
        FileDialogRequest req{QString::fromUtf8("Aç"), kNoteFilter, QStringLiteral("znl"), QString()};
        ModalScope modal;
        fileName = dialogs().openFileName(this, req);
        if (fileName.isEmpty())
            return;
    }
    stopPlaybackFirst();
    // The window is disabled while the file loads; on a failure it is enabled again and the
    // exception is rethrown, so runCommand still reports it without leaving the window locked.
    setEnabled(false);
    try {
        openNoteFile(*m_notes, fileName);
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    recountLabel();
    // After a command-line open, focus is not moved to the list.
    if (!m_state.CommandLineOpen)
        focusList();
}

void TForm1::openFromCommandLine(const QString &fileName)
{
    m_openFileName = fileName;
    mndosyaacExecute();
}

void TForm1::saveClick()
{
    // With an empty list, nothing is asked and nothing is saved.
    if (m_notes->count() == 0)
        return;
    if (!askToStopRecording())
        return;
    FileDialogRequest req{QStringLiteral("Kaydet"), kNoteFilter, QStringLiteral("znl"), QString()};
    QString fileName;
    {
        ModalScope modal;
        fileName = dialogs().saveFileName(this, req);
    }
    if (fileName.isEmpty())
        return;
    saveNoteFile(*m_notes, fileName);
    focusList();
}

void TForm1::mnnotadonusturExecute()
{
    // Checks visibleCount, not count, because only the visible lines are exported.
    if (m_notes->visibleCount() == 0)
        return;
    stopRecording();
    FileDialogRequest req{QString::fromUtf8("Nota Göründüğü Gibi Kaydet"), kTextFilter, QStringLiteral("txt"),
                          QString()};
    QString fileName;
    {
        ModalScope modal;
        fileName = dialogs().saveFileName(this, req);
    }
    if (fileName.isEmpty())
        return;
    exportVisibleList(*m_notes, fileName);
}

void TForm1::ListBox1Click()
{
    m_notes->setPosition(ListBox1->selectedIndex());
}

// -------------------------------------------------------------- editing

void TForm1::mndegistirExecute()
{
    // The empty check comes before the stops and the selection check after them, so with no
    // selection playback and recording are still ended before the error shows.
    const qsizetype k = ListBox1->selectedIndex();
    if (m_notes->visibleCount() == 0) {
        showError(QString::fromUtf8("Listede Değiştirilecek Nota Bulunamadı..."));
        return;
    }
    stopPlaybackFirst();
    stopRecording();
    if (k < 0) {
        showError(QString::fromUtf8("Seçili Nota Bulunamadı..."));
        return;
    }
    m_notes->setPosition(k);
    ComboBox1->setCurrentIndex(0);
    Label4->setText(m_notes->displayLineAt(k));
    Label4->adjustSize();
    // Disabling Kontroller locks the pad and list while the panel is open; both SpeedButton2 and
    // SpeedButton3 enable it again.
    Kontroller->setEnabled(false);
    Panel1->show();
    Panel1->raise();
    ComboBox1->setFocus(Qt::OtherFocusReason);
}

void TForm1::SpeedButton2Click()
{
    const qsizetype k = ListBox1->selectedIndex();
    // Any running all-notes walk ends before the line changes under it.
    m_notes->endWalk();
    applyChange(*m_notes, k, ComboBox1->currentText());
    Panel1->hide();
    Kontroller->setEnabled(true);
}

void TForm1::SpeedButton3Click()
{
    Kontroller->setEnabled(true);
    Panel1->hide();
}

void TForm1::SpeedButton1Click()
{
    // Previews the combo's choice by using its row index as the note code.
    m_sound->playNoteSound(ComboBox1->currentIndex(), causeTime());
}

void TForm1::SpeedButton4Click()
{
    const QString caption = Label4->text();
    // The code is taken from the end of the shown line: for "abc12x" (length 6), mid(3, 2) gives
    // "12"; a caption shorter than 3, such as "7", is used from its start.
    const QString code = caption.size() < 3 ? caption.left(2) : caption.mid(caption.size() - 3, 2);
    m_sound->playNoteSound(readIntStrict(code), causeTime());
}

void TForm1::ListBox1DblClick()
{
    const qsizetype k = ListBox1->selectedIndex();
    // Shows the double-clicked line in Label4, then plays it through the same extraction as
    // SpeedButton4.
    Label4->setText(m_notes->displayLineAt(k));
    Label4->adjustSize();
    SpeedButton4Click();
}

void TForm1::mnsilExecute()
{
    const qsizetype k = ListBox1->selectedIndex();
    if (m_notes->visibleCount() == 0) {
        showError(QString::fromUtf8("Listede Hiçbir Nota Bulunamadı..."), true);
        return;
    }
    if (k < 0) {
        showError(QString::fromUtf8("Silinecek Notayı Seçmelisiniz..."));
        return;
    }
    stopPlaybackFirst();
    stopRecording();
    deleteLine(*m_notes, k);
    // The selection is cleared because the deleted index no longer names the same line.
    ListBox1->setSelectedIndex(-1);
    recountLabel();
}

void TForm1::shiftAll(bool add)
{
    if (m_notes->count() == 0) {
        showError(QString::fromUtf8("Listede Değiştirilecek Nota Bulunamadı..."));
        return;
    }
    stopPlaybackFirst();
    stopRecording();
    // The event-pump callback is passed so the shift can let the window process events while it
    // walks the list.
    shiftAllPauses(*m_notes, add ? PauseShift::Add : PauseShift::Subtract, m_state.TimeStep,
                   [this] { m_pump->processEventsOnce(); });
}

void TForm1::mntumsifirlaExecute()
{
    // Unlike shiftAll, playback and recording are stopped here even when the list turns out to be
    // empty.
    stopPlaybackFirst();
    stopRecording();
    if (m_notes->count() == 0) {
        showError(QString::fromUtf8("Listede Değiştirilecek Nota Bulunamadı..."));
        return;
    }
    resetAllPauses(*m_notes);
}

void TForm1::mnayarlarExecute()
{
    stopRecording();
    QString text;
    {
        ModalScope modal;
        text = dialogs().inputBox(this, QString::fromUtf8("SABİT DEĞİŞİMİ"),
                                  QString::fromUtf8("Sabit Artırma-Azaltma Sayısını 1 - 1000 Arası Giriniz."),
                                  QString::number(m_state.TimeStep));
    }
    // Text that is not a number becomes 1, and any value outside 1..1000 also becomes 1; "250"
    // gives 250, "2000" gives 1.
    std::int32_t step = readIntOr(text, 1);
    if (step < 1 || step > 1000)
        step = 1;
    m_state.TimeStep = step;
    setTimeCaptions(step);
}

void TForm1::wireDocumentCommands()
{
    action(QStringLiteral("mndosyaac"))->setHandler([this] { mndosyaacExecute(); });
    action(QStringLiteral("mnnotadonustur"))->setHandler([this] { mnnotadonusturExecute(); });
    action(QStringLiteral("mndegistir"))->setHandler([this] { mndegistirExecute(); });
    action(QStringLiteral("mnsil"))->setHandler([this] { mnsilExecute(); });
    action(QStringLiteral("mnt1"))->setHandler([this] { shiftAll(true); });
    action(QStringLiteral("mnt2"))->setHandler([this] { shiftAll(false); });
    action(QStringLiteral("mntumsifirla"))->setHandler([this] { mntumsifirlaExecute(); });
    action(QStringLiteral("mnayarlar"))->setHandler([this] { mnayarlarExecute(); });
    // Lets the command-line start reach openFromCommandLine without knowing this class.
    commandLineOpenHook = [this](const QString &name) { openFromCommandLine(name); };

    // Wraps a member handler so each change-panel button click runs inside runCommand.
    auto click = [this](RzButton *b, void (TForm1::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { runCommand(this, [this, handler] { (this->*handler)(); }); });
    };
    click(SpeedButton1, &TForm1::SpeedButton1Click);
    click(SpeedButton2, &TForm1::SpeedButton2Click);
    click(SpeedButton3, &TForm1::SpeedButton3Click);
    click(SpeedButton4, &TForm1::SpeedButton4Click);
    // List clicks and double clicks also run inside runCommand, so their errors reach the same
    // handler.
    connect(ListBox1, &NoteListView::itemSelected, this, [this] { runCommand(this, [this] { ListBox1Click(); }); });
    connect(ListBox1, &NoteListView::itemDoubleClicked, this,
            [this] { runCommand(this, [this] { ListBox1DblClick(); }); });
}

} // namespace sev
