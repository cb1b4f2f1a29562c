// Practising a tune through the main window: undo and redo by menu and keys,
// the playback speed, the loop marks and the loop itself.
#include "music/PlaySpeed.h"
#include "document/EditHistory.h"
#include "document/NoteList.h"
#include "settings/VirtualKeys.h"
#include "tests/support/FakeTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowFixture.h"
#include "ui/ChangePanel.h"
#include "ui/MainWindow.h"
#include "ui/StatusLine.h"
#include "ui/ViewCommands.h"
#include "ui/PlaybackCommands.h"
#include "ui/DocumentCommands.h"
#include "ui/NoteListModel.h"
#include "ui/NoteListView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

namespace {

class Practice : public WindowFixture {
protected:
    void SetUp() override
    {
        openWindow([this] {
            form->ownState().TimeStep = 500;
            form->ownState().PlaySpeed = storedSpeed;
            form->document().setTimeCaptions(500);
        });
    }
    void fill(std::initializer_list<const char *> lines)
    {
        QList<QString> l;
        for (const char *s : lines)
            l << QString::fromUtf8(s);
        form->notes().assign(l); // as Open does
        form->recountLabel();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != form.get())
            target = form.get();
        QTest::keyClick(target, k, mods);
    }
    // The user selects a line (the list's own click handler couples the position).
    void select(int row)
    {
        form->ui().noteListView->setSelectedIndex(row);
        form->document().selectListLine();
    }
    QString total() const { return form->ui().noteCountLabel->text(); }
    std::vector<int> playedCodes() const
    {
        std::vector<int> codes;
        for (const SoundCall &c : sink.calls)
            codes.push_back(c.code);
        return codes;
    }

    int storedSpeed = 100;
};

QString totalText(int n) { return QString::fromUtf8("Toplam Nota Sayısı : ") + QString::number(n); }

// Every menu entry, submenus included.
void collectEntries(QMenu *menu, QList<QAction *> &out)
{
    for (QAction *a : menu->actions()) {
        if (a->menu())
            collectEntries(a->menu(), out);
        else if (!a->isSeparator())
            out << a;
    }
}

} // namespace

TEST_F(Practice, UndoAndRedoByKeysPutBackListsSelectionAndTotal)
{
    fill({"00=0", "01=100", "02=200", "03=300"});
    EXPECT_FALSE(entry("menu-undo")->isEnabled()); // Open starts a fresh history
    EXPECT_FALSE(entry("menu-redo")->isEnabled());
    EXPECT_EQ(entry("menu-undo")->text(), QStringLiteral("Geri Al\tCtrl+Z"));
    EXPECT_EQ(entry("menu-redo")->text(), QStringLiteral("Yinele\tCtrl+Y"));

    select(1);
    form->runMenuCommand(QStringLiteral("delete-selected"));
    select(1);
    form->runMenuCommand(QStringLiteral("delete-selected"));
    EXPECT_EQ(notes(), QStringList({"00=0", "03=300"}));
    EXPECT_TRUE(entry("menu-undo")->isEnabled());

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes(), QStringList({"00=0", "02=200", "03=300"}));
    EXPECT_EQ(total(), totalText(3));
    EXPECT_EQ(form->ui().noteListView->selectedIndex(), 1);
    EXPECT_EQ(form->notes().position(), 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes(), QStringList({"00=0", "01=100", "02=200", "03=300"}));
    EXPECT_EQ(total(), totalText(4));
    EXPECT_FALSE(entry("menu-undo")->isEnabled());
    key(Qt::Key_Z, Qt::ControlModifier); // nothing left: the key does nothing
    EXPECT_EQ(notes().size(), 4);

    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(notes(), QStringList({"00=0", "02=200", "03=300"}));
    EXPECT_EQ(form->ui().noteListView->selectedIndex(), -1);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // the other key of redo
    EXPECT_EQ(notes(), QStringList({"00=0", "03=300"}));
    EXPECT_EQ(total(), totalText(2));
    EXPECT_FALSE(entry("menu-redo")->isEnabled());

    // All + and Reset: one step each.
    form->runMenuCommand(QStringLiteral("all-pauses-plus"));
    form->runMenuCommand(QStringLiteral("reset-all-pauses"));
    EXPECT_EQ(notes(), QStringList({"00=0", "03=0"}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes(), QStringList({"00=500", "03=800"}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes(), QStringList({"00=0", "03=300"}));

    // Undo with the change panel open closes it: its line may be gone.
    select(0);
    form->document().changeSelected();
    ASSERT_TRUE(form->ui().changePanel->isVisible());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(form->ui().changePanel->isVisible());
    EXPECT_TRUE(form->ui().pad->isEnabled());

    // New starts afresh (the changes not saved).
    dialogs.choiceAnswers.push_back(1);
    form->document().newList();
    EXPECT_FALSE(entry("menu-undo")->isEnabled());
    EXPECT_FALSE(entry("menu-redo")->isEnabled());
}

TEST_F(Practice, ARecordingIsOneStepAndTheSpeedNeverTouchesIt)
{
    form->playback().setPlaySpeed(50);
    form->ui().autoRecord->click();
    loop.after(milliseconds(120), [this] { key(Qt::Key_S); });
    loop.after(milliseconds(370), [this] { key(Qt::Key_D); });
    loop.after(milliseconds(400), [this] { form->ui().statusButton->click(); });
    key(Qt::Key_A);
    loop.run();
    EXPECT_EQ(notes(), QStringList({"00=0", "01=120", "02=250"}));
    EXPECT_EQ(total(), totalText(3));
    // A second recording is a step of its own.
    loop.after(milliseconds(90), [this] { key(Qt::Key_G); });
    loop.after(milliseconds(100), [this] { form->ui().statusButton->click(); });
    key(Qt::Key_F);
    loop.run();
    EXPECT_EQ(notes().size(), 5);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes(), QStringList({"00=0", "01=120", "02=250"}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_EQ(total(), totalText(0));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(notes(), QStringList({"00=0", "01=120", "02=250"}));
}

TEST_F(Practice, SpeedFromTheMenuAndKeysPlaysTheGapsScaledAndShowsInTheStatus)
{
    QMenu *speedMenu = form->commands().menu()->findChild<QMenu *>(QStringLiteral("menu-play-speed"));
    ASSERT_NE(speedMenu, nullptr);
    QStringList captions;
    for (QAction *a : speedMenu->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions, QStringList({"%25", "%50", "%75", "%100", "%125", "%150", "%200",
                                     QString::fromUtf8("Yavaşlat\tCtrl+F7"), QString::fromUtf8("Hızlandır\tCtrl+F8")}));
    EXPECT_TRUE(entry("menu-speed-100")->isChecked());

    key(Qt::Key_F7, Qt::ControlModifier);
    key(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(form->player().speed(), 50);
    EXPECT_TRUE(entry("menu-speed-50")->isChecked());
    EXPECT_FALSE(entry("menu-speed-100")->isChecked());
    EXPECT_EQ(form->ownState().PlaySpeed, 50); // what the settings store at close

    fill({"00=0", "01=100", "02=40"});
    QString statusWhilePlaying;
    loop.after(milliseconds(50), [&] { statusWhilePlaying = form->statusText(); });
    form->playback().play();
    loop.run();
    ASSERT_EQ(sink.calls.size(), 3u);
    EXPECT_EQ(sink.calls[1].cause - sink.calls[0].cause, milliseconds(200));
    EXPECT_EQ(sink.calls[2].cause - sink.calls[1].cause, milliseconds(80));
    EXPECT_EQ(statusWhilePlaying, QString::fromUtf8("Notalar Çalınıyor... (%50)"));

    // Faster, up to the top step and no further.
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(form->player().speed(), 200);
    entry("menu-speed-100")->trigger();
    EXPECT_EQ(form->player().speed(), 100);
    sink.calls.clear();
    loop.after(milliseconds(50), [&] { statusWhilePlaying = form->statusText(); });
    form->playback().play();
    loop.run();
    EXPECT_EQ(statusWhilePlaying, QString::fromUtf8("Notalar Çalınıyor..."));
}

TEST_F(Practice, TheStoredSpeedIsTheSpeedAtStart)
{
    storedSpeed = 75;
    SetUp();
    EXPECT_EQ(form->player().speed(), 75);
    EXPECT_TRUE(entry("menu-speed-75")->isChecked());
}

TEST_F(Practice, LoopMarksShowInTheListAndTheLoopPlaysThePassageUntilStopped)
{
    fill({"00=0", "01=100", "02=100", "03=100", "04=100"});
    // No line selected: the mark commands say so.
    key(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(dialogs.messages.last().text, QString::fromUtf8("Seçili Nota Bulunamadı..."));

    select(1);
    key(Qt::Key_F5, Qt::ControlModifier);
    select(3);
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(form->notes().marks(), (LoopMarks{1, 3}));
    QAbstractItemModel *model = form->ui().noteListView->model();
    std::vector<int> flags;
    for (int row = 0; row < 5; ++row)
        flags.push_back(model->data(model->index(row, 0), NoteListModel::LoopMarkRole).toInt());
    using M = NoteListModel;
    EXPECT_EQ(flags, (std::vector<int>{0, M::InLoop | M::LoopStart, M::InLoop, M::InLoop | M::LoopEnd, 0}));

    key(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_TRUE(form->playback().loopOn());
    EXPECT_TRUE(entry("menu-loop")->isChecked());
    QString statusWhilePlaying;
    loop.after(milliseconds(50), [&] { statusWhilePlaying = form->statusText(); });
    loop.after(milliseconds(750), [this] { key(Qt::Key_F10, Qt::ControlModifier); });
    form->playback().play();
    loop.run();
    // 1, 2, 3 at 100, 200, 300 ms; the seam waits line 3's own 100 ms.
    EXPECT_EQ(playedCodes(), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(statusWhilePlaying, QString::fromUtf8("Notalar Çalınıyor... (%100, Döngü)"));
    EXPECT_FALSE(form->player().playing());

    // A deleted line above the passage moves the marks with their lines;
    // undo moves them back; New clears them.
    select(0);
    form->runMenuCommand(QStringLiteral("delete-selected"));
    EXPECT_EQ(form->notes().marks(), (LoopMarks{0, 2}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->notes().marks(), (LoopMarks{1, 3}));
    entry("menu-loop-clear")->trigger();
    EXPECT_FALSE(form->notes().marks().any());
    select(2);
    key(Qt::Key_F5, Qt::ControlModifier);
    dialogs.answers.push_back(MsgResult::Yes);
    form->document().newList();
    EXPECT_FALSE(form->notes().marks().any());
}

TEST_F(Practice, EveryShortcutRunsOneCommand)
{
    // Each key of the pop-up menu and of the window's actions is bound once,
    // the new keys of speed, loop and undo included.
    QList<QAction *> entries;
    collectEntries(form->commands().menu(), entries);
    QMap<QString, QStringList> owners;
    QSet<QString> linked;
    for (QAction *e : entries) {
        const QString text = e->text();
        if (text.contains(QLatin1Char('\t')))
            owners[text.section(QLatin1Char('\t'), 1)] << e->objectName();
        linked << e->objectName();
    }
    for (Action *a : form->actions())
        if (a->shortcut() && !linked.contains(QStringLiteral("menu-") + a->name()))
            owners[shortcutText(a->shortcut())] << a->name();
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(u' ').toStdString();
    for (const char *k : {"Ctrl+F5", "Ctrl+F6", "Ctrl+F7", "Ctrl+F8", "Ctrl+F12", "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z"})
        EXPECT_TRUE(owners.contains(QString::fromLatin1(k))) << k;
}
