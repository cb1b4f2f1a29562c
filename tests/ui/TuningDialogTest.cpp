// The tuning dialog on the main window: presets and named tunings, the
// fields in komas and cents, the ahenk, each change heard at once, Cancel
// putting back what was there; and the window giving the sound its tuning.
#include "document/NoteList.h"
#include "settings/TuningText.h"
#include "tests/support/WindowFixture.h"
#include "ui/TuningDialog.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

using namespace sev;
using namespace sevtest;

namespace {

class TuningDialogTest : public WindowFixture {
protected:
    void SetUp() override
    {
        openWindow();
        dialog = new TuningDialog(form.get(), dir.path(),
                                  TuningDialog::Hooks{[this] { return form->tuning(); },
                                                      [this](const Tuning &t) { form->setTuning(t); },
                                                      [this](int code) { form->listenToNote(code); }});
        dialog->prepare();
    }
    QStringList presetNames() const
    {
        QStringList names;
        for (int i = 0; i < dialog->presetBox->count(); ++i)
            names << dialog->presetBox->itemText(i);
        return names;
    }
    QString libraryText() const
    {
        QFile f(dir.path() + QStringLiteral("/Akortlar.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
    }
    TuningDialog *dialog = nullptr; // owned by the window
};

} // namespace

TEST_F(TuningDialogTest, PresetsFieldsAndAhenkAreHeardAtOnceAndCancelPutsBackTheTuning)
{
    EXPECT_EQ(presetNames(), (QStringList{QString::fromUtf8("Eşit Aralıklı"), QString::fromUtf8("Uşşak (Si bemol 2)")}));
    EXPECT_EQ(dialog->presetBox->currentIndex(), 0);
    EXPECT_EQ(dialog->frequencyLabels[6]->text(), QStringLiteral("246.94 Hz"));
    EXPECT_FALSE(dialog->deleteButton->isEnabled());

    emit dialog->presetBox->activated(1);
    EXPECT_EQ(form->tuning(), ussakTuning());
    ASSERT_FALSE(sink.tunings.empty());
    EXPECT_EQ(sink.tunings.back(), ussakTuning());
    EXPECT_EQ(dialog->komaFields[6]->value(), -2);
    EXPECT_DOUBLE_EQ(dialog->fineFields[6]->value(), 0.0);
    EXPECT_EQ(dialog->frequencyLabels[6]->text(), QStringLiteral("240.57 Hz"));

    // The ahenk moves every note and leaves the preset as it was.
    dialog->ahenkSemitones->setValue(-2);
    dialog->ahenkKomas->setValue(1);
    EXPECT_DOUBLE_EQ(form->tuning().ahenk, ahenkToCents(-2, 1));
    EXPECT_EQ(form->tuning().offsets, ussakTuning().offsets);
    EXPECT_EQ(dialog->presetBox->currentIndex(), 1);
    EXPECT_EQ(dialog->frequencyLabels[5]->text(),
              QString::number(220.0 * std::exp2((-200.0 + KomaCents) / 1200.0), 'f', 2) + QStringLiteral(" Hz"));

    // Komas and a fine step of a note: no preset matches any more.
    dialog->komaFields[0]->setValue(1);
    dialog->fineFields[0]->setValue(3.5);
    EXPECT_DOUBLE_EQ(form->tuning().offsets[0], komasToCents(1, 3.5));
    EXPECT_EQ(dialog->presetBox->currentIndex(), -1);

    // A note's button sounds it, at the tuning the window now has, and now:
    // not at the time of a right click on the window whose release went to
    // the menu (a note caused that long ago would be dropped as stale).
    QMouseEvent rightPress(QEvent::MouseButtonPress, QPointF(5, 5), form->ui().pad->mapToGlobal(QPointF(5, 5)),
                           Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(form->ui().pad, &rightPress);
    clock.advance(std::chrono::seconds(5));
    const std::size_t before = sink.calls.size();
    dialog->listenButtons[6]->click();
    ASSERT_EQ(sink.calls.size(), before + 1);
    EXPECT_EQ(sink.calls.back().code, 6);
    EXPECT_EQ(sink.calls.back().cause, clock.now());

    dialog->cancelButton->click();
    EXPECT_EQ(form->tuning(), Tuning{});
    EXPECT_EQ(sink.tunings.back(), Tuning{});
}

TEST_F(TuningDialogTest, OkKeepsTheTuningAndTheNextOpeningShowsIt)
{
    emit dialog->presetBox->activated(1);
    dialog->ahenkSemitones->setValue(3);
    dialog->okButton->click();
    Tuning expected = ussakTuning();
    expected.ahenk = 300.0;
    EXPECT_EQ(form->tuning(), expected);

    dialog->prepare();
    EXPECT_EQ(dialog->fieldsTuning(), expected);
    EXPECT_EQ(dialog->presetBox->currentIndex(), 1);
    EXPECT_EQ(dialog->ahenkSemitones->value(), 3);
    EXPECT_EQ(dialog->ahenkKomas->value(), 0);
}

TEST_F(TuningDialogTest, NamedTuningsAreSavedChosenReplacedAndDeleted)
{
    emit dialog->presetBox->activated(1);
    dialog->komaFields[3]->setValue(1);
    dialogs.inputAnswers = {QStringLiteral("  Hüseyni  ")};
    dialog->saveButton->click();
    EXPECT_EQ(libraryText(), QString::fromUtf8("Hüseyni=0;0;0;22.64;0;0;-45.28;0;0;0;0;0;0;0\n"));
    EXPECT_EQ(presetNames().last(), QString::fromUtf8("Hüseyni"));
    EXPECT_EQ(dialog->presetBox->currentIndex(), 2);
    EXPECT_TRUE(dialog->deleteButton->isEnabled());

    // Back to the table pitch, then the named one chosen again.
    emit dialog->presetBox->activated(0);
    EXPECT_EQ(form->tuning(), Tuning{});
    emit dialog->presetBox->activated(2);
    EXPECT_DOUBLE_EQ(form->tuning().offsets[3], 22.64);
    EXPECT_DOUBLE_EQ(form->tuning().offsets[6], -45.28);

    // A preset's name, or one the file cannot hold, is refused.
    for (const QString &bad : {QString::fromUtf8("Eşit Aralıklı"), QStringLiteral("a=b")}) {
        dialogs.messages.clear();
        dialogs.inputAnswers = {bad};
        dialog->saveButton->click();
        ASSERT_EQ(dialogs.messages.size(), 1) << bad.toStdString();
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Hata"));
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    }
    // An empty answer (or Cancel, which gives back the empty start) saves nothing.
    dialogs.inputAnswers = {QString()};
    dialog->saveButton->click();
    EXPECT_EQ(presetNames().size(), 3);

    // The same name again asks first; No keeps the old offsets, Yes replaces them.
    dialog->komaFields[3]->setValue(2);
    dialogs.messages.clear();
    dialogs.inputAnswers = {QString::fromUtf8("Hüseyni")};
    dialogs.answers = {MsgResult::No};
    dialog->saveButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("UYARI"));
    EXPECT_TRUE(libraryText().contains(QStringLiteral(";22.64;")));
    dialogs.inputAnswers = {QString::fromUtf8("Hüseyni")};
    dialogs.answers = {MsgResult::Yes};
    dialog->saveButton->click();
    EXPECT_EQ(libraryText(), QString::fromUtf8("Hüseyni=0;0;0;45.28;0;0;-45.28;0;0;0;0;0;0;0\n"));
    EXPECT_EQ(presetNames().size(), 3);

    // Delete asks; No keeps it, Yes removes it from the list and the file.
    dialogs.answers = {MsgResult::No};
    dialog->deleteButton->click();
    EXPECT_EQ(presetNames().size(), 3);
    dialogs.answers = {MsgResult::Yes};
    dialog->deleteButton->click();
    EXPECT_EQ(presetNames().size(), 2);
    EXPECT_EQ(libraryText(), QString());
    // The tuning in force stays what the fields say.
    EXPECT_DOUBLE_EQ(form->tuning().offsets[3], 45.28);
}

TEST_F(TuningDialogTest, AFileThatCannotBeWrittenIsReportedAndTheListStays)
{
    // The file's place is taken by a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Akortlar.ini")));
    dialogs.inputAnswers = {QStringLiteral("Rast")};
    dialog->saveButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Akortlar.ini"))) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(presetNames().size(), 2);
}

TEST_F(TuningDialogTest, TheMenuEntryAndTheStoredTuningAtStart)
{
    QAction *e = entry("menu-tuning-settings");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QString::fromUtf8("Akort Ayarları..."));

    // A second window whose settings hold a tuning gives it to the sound at start.
    RecordingSink sink2;
    MainWindow::Options o;
    o.sound = &sink2;
    o.clock = &clock;
    o.loop = &loop;
    MainWindow w(o);
    Tuning stored = ussakTuning();
    stored.ahenk = -200.0;
    QObject::connect(&w, &MainWindow::settingsLoadRequested, [&w, stored] { w.ownState().NoteTuning = stored; });
    w.startUp();
    ASSERT_FALSE(sink2.tunings.empty());
    EXPECT_EQ(sink2.tunings.back(), stored);
    EXPECT_EQ(w.tuning(), stored);
}
