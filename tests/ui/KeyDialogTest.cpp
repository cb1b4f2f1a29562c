/*
 * Tests the dialog that edits the 14 note shortcut keys, keeps them in a key file as one decimal
 * number per line ending in CRLF, and hands each key in force to a callback as (code, value). The
 * fixture builds the dialog over a key file in a temporary directory. Its callback records into
 * actionKeys and counts calls in applied, and writeFile and fileBytes set up and read that file. A
 * file must be written before create() to be read at creation; otherwise loadShortcuts() reads it
 * again. Each test drives the dialog with QTest key and mouse events, then checks the fields, the
 * file's bytes, the recorded keys and the message boxes that dialogs captured.
 */
#include "tests/support/ScriptedDialogs.h"
#include "ui/HotKeyField.h"
#include "ui/PadButton.h"
#include "ui/KeyDialog.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace sev;

namespace {

// The key values expected in force when no usable file exists, one for each note code from 0 to
// 13.
const std::array<std::uint16_t, NoteCount> kDefaults{65, 83, 68, 70, 71, 72, 74, 75, 76, 186, 81, 87, 69, 82};

class KeyDialogFixture : public ::testing::Test {
protected:
    // Holds the key file, so each test starts with no file and leaves none behind.
    QTemporaryDir dir;
    // Its messages list is what the tests read for the message boxes the dialog shows.
    sevtest::ScriptedDialogs dialogs;
    // Parent of the dialog; the close test expects it to be activated when the dialog closes.
    QWidget owner;
    // What the main window's note actions hold, and how often they were set.
    std::array<std::uint16_t, NoteCount> actionKeys{};
    // Every callback call adds one, so 14 after a load means every code was applied.
    int applied = 0;

    QString path() const { return dir.path() + QStringLiteral("/Tuslar.ini"); }
    std::unique_ptr<KeyDialog> create()
    {
        // The callback only stores the value under its code; the dialog decides when and how often
        // to call it.
        return std::make_unique<KeyDialog>(&owner, path(), [this](int code, std::uint16_t value) {
            actionKeys[static_cast<std::size_t>(code)] = value;
            ++applied;
        });
    }
    void writeFile(const QByteArray &bytes)
    {
        QFile f(path());
        // ASSERT inside a void helper returns from the helper only, so a failed open leaves the
        // test running without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile f(path());
        // An unreadable or missing file gives empty bytes rather than failing, so tests can check
        // bytes that are absent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(KeyDialogFixture, LayoutAndTexts)
{
    auto dlg = create();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tuş Kısayol Atamaları"));
    // 207 x 358 as designed, wider where the title or a caption needs it.
    EXPECT_EQ(dlg->height(), 358);
    EXPECT_GE(dlg->width(), 207);
    // The three buttons share one width and stand side by side, centred.
    EXPECT_EQ(dlg->saveButton->width(), dlg->defaultsButton->width());
    EXPECT_EQ(dlg->exitButton->width(), dlg->defaultsButton->width());
    EXPECT_LT(dlg->saveButton->geometry().right(), dlg->defaultsButton->x());
    EXPECT_LT(dlg->defaultsButton->geometry().right(), dlg->exitButton->x());
    // Centring: the left margin is saveButton's x, the right margin is (parent width - 1) - exit's
    // right edge, and their difference may be at most one pixel.
    EXPECT_LE(std::abs(dlg->saveButton->x() + dlg->exitButton->geometry().right()
                       - (dlg->saveButton->parentWidget()->width() - 1)), 1);
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg->saveButton->text(), QStringLiteral("&Kaydet"));
    EXPECT_EQ(dlg->defaultsButton->text(), QStringLiteral("&Varsayılan"));
    EXPECT_EQ(dlg->exitButton->text(), QStringLiteral("Çı&kış"));
    for (PadButton *b : {dlg->saveButton, dlg->defaultsButton, dlg->exitButton})
        EXPECT_FALSE(b->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(dlg->noteLabels[0]->text(), QStringLiteral("DO-K"));
    EXPECT_EQ(dlg->noteLabels[13]->text(), QStringLiteral("Bitiş"));
    // Codes 00..06 on the left, 07..13 on the right, each label left of its field.
    EXPECT_LT(dlg->keyFields[6]->x(), dlg->keyFields[7]->x());
    // Fields 0 and 7 share a row, which puts the two columns side by side.
    EXPECT_EQ(dlg->keyFields[0]->y(), dlg->keyFields[7]->y());
    EXPECT_LT(dlg->noteLabels[3]->x(), dlg->keyFields[3]->x());
    for (HotKeyField *f : dlg->keyFields) {
        EXPECT_EQ(f->size(), QSize(49, 21));
        EXPECT_EQ(f->cursor().shape(), Qt::IBeamCursor);
    }
    EXPECT_EQ(dlg->noteText->text(),
              QStringLiteral("Not: F1, F2, F3....... Tuş Sıralamasına\natama yapmayınız. Bu kısımlar\nkullanılmaktadır."));
    EXPECT_TRUE(dlg->warningText->wordWrap());
    EXPECT_TRUE(dlg->warningText->font().bold());
}

TEST_F(KeyDialogFixture, NoFileMeansDefaultsInForceAndNoFileWritten)
{
    auto dlg = create();
    EXPECT_EQ(actionKeys, kDefaults);
    // With no file, the defaults are applied one call per code: 14 calls.
    EXPECT_EQ(applied, 14);
    EXPECT_FALSE(QFile::exists(path()));
    // Code 9's default 186 is shown as "Ş", which shows that the field shows a key's name, not its
    // number.
    EXPECT_EQ(dlg->keyFields[9]->text(), QStringLiteral("Ş"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(KeyDialogFixture, KeysOfTheFileAreInForceFromCreation)
{
    QByteArray bytes;
    for (int k = 0; k < NoteCount; ++k)
        bytes += QByteArray::number(65 + k) + "\r\n";
    writeFile(bytes);
    auto dlg = create();
    for (int k = 0; k < NoteCount; ++k)
        EXPECT_EQ(actionKeys[k], 65 + k); // A..N
    // 13 lines, and 14 followed by an empty one, give the defaults.
    for (const QByteArray &wrong : {bytes.left(bytes.lastIndexOf("78")), bytes + "\r\n"}) {
        writeFile(wrong);
        // Reloading on the dialog that already exists applies again, so a bad file replaces the
        // keys that were in force.
        dlg->loadShortcuts();
        EXPECT_EQ(actionKeys, kDefaults);
    }
}

TEST_F(KeyDialogFixture, TypedKeyIsSavedReadBackAndApplied)
{
    auto dlg = create();
    dlg->show();
    HotKeyField *field = dlg->keyFields[0];
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // 24641 = 0x4000 for Ctrl + 0x2000 for Shift + 65 for A.
    EXPECT_EQ(field->value(), 24641);
    EXPECT_EQ(field->text(), QStringLiteral("Ctrl+Shift+A"));
    EXPECT_EQ(actionKeys[0], 65); // not in force before a save

    QTest::mouseClick(dlg->saveButton, Qt::LeftButton);
    EXPECT_TRUE(fileBytes().startsWith("24641\r\n83\r\n"));
    EXPECT_EQ(actionKeys[0], 24641);
    EXPECT_TRUE(dlg->isVisible());

    // Defaults at once; the file keeps the saved keys, and a new start brings them back.
    QTest::mouseClick(dlg->defaultsButton, Qt::LeftButton);
    EXPECT_EQ(actionKeys, kDefaults);
    EXPECT_EQ(dlg->keyFields[0]->value(), 65);
    // Defaults change the keys in force but do not rewrite the file.
    EXPECT_TRUE(fileBytes().startsWith("24641\r\n"));
    auto next = create();
    // A new dialog reads the file at creation, so the saved key comes back after defaults were
    // applied.
    EXPECT_EQ(actionKeys[0], 24641);
}

TEST_F(KeyDialogFixture, FieldTakesTheKeysPlace)
{
    // On a French board the key at W's place types "z": the field holds the
    // place (87, as on a US board).
    auto dlg = create();
    dlg->show();
    HotKeyField *field = dlg->keyFields[0];
    field->setFocus();
    // The event carries native scan code 25 and the text "z"; the field takes 87 from the key's
    // place, not from Qt::Key_Z or the typed text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 25, 0x7a, 0, QStringLiteral("z"));
    QApplication::sendEvent(field, &press);
    EXPECT_EQ(field->value(), 87);
    QTest::mouseClick(dlg->saveButton, Qt::LeftButton);
    EXPECT_EQ(actionKeys[0], 87);
}

TEST_F(KeyDialogFixture, FieldTakesEveryKeyTabAndEscIncluded)
{
    auto dlg = create();
    dlg->show();
    dlg->activateWindow();
    // The window must be active for the keys sent below to reach the focused field; if they did
    // not, Tab could not be checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    HotKeyField *field = dlg->keyFields[2];
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    struct Case { Qt::Key key; Qt::KeyboardModifiers mods; std::uint16_t value; };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F10, Qt::ControlModifier, 16505},
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, 16483},
        {Qt::Key_Semicolon, Qt::NoModifier, 186},
        {Qt::Key_Space, Qt::AltModifier, 0x8020},
    };
    for (const Case &c : cases) {
        QTest::keyClick(field, c.key, c.mods);
        EXPECT_EQ(field->value(), c.value) << c.key;
        // Tab and Esc are taken as keys, so focus stays and the dialog stays open.
        EXPECT_TRUE(field->hasFocus()) << c.key;
        EXPECT_TRUE(dlg->isVisible()) << c.key;
    }
    // A modifier alone shows itself until it is let go, and changes nothing.
    QTest::keyPress(field, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("Ctrl+"));
    QTest::keyRelease(field, Qt::Key_Control, Qt::NoModifier);
    // Releasing the modifier brings back the last full key, so a modifier alone is never stored.
    EXPECT_EQ(field->value(), 0x8020);
    EXPECT_EQ(field->text(), QStringLiteral("Alt+Space"));
}

TEST_F(KeyDialogFixture, UnsavedEditStaysInTheFieldButIsNotApplied)
{
    auto dlg = create();
    owner.show();
    dlg->show();
    // The field takes Z as its value, but only a save would make it the key in force.
    QTest::keyClick(dlg->keyFields[4], Qt::Key_Z);
    QTest::mouseClick(dlg->exitButton, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(actionKeys[4], 71);
    EXPECT_FALSE(QFile::exists(path()));
    dlg->show();
    // Hiding the dialog keeps the unsaved edit; 'Z' is 90.
    EXPECT_EQ(dlg->keyFields[4]->value(), 'Z');
    // Closing brings the owner to the front, also when another window was
    // active before the dialog was shown.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // close() runs the same path as the title bar, so the owner must become active again, not the
    // window active before.
    dlg->close(); // as the title bar's close box does
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
}

TEST_F(KeyDialogFixture, NonIntegerLineStopsTheLoadAndKeepsTheKeysInForce)
{
    // The third line is not an integer; the lines after it are never read.
    writeFile("81\r\n87\r\nabc\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n");
    auto dlg = create();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'abc' geçerli bir tamsayı değeri değil."));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    // Reading stops at the bad line and nothing is applied, not even the two values read before
    // it.
    EXPECT_EQ(applied, 0); // at start-up the actions keep their default keys
    EXPECT_EQ(dlg->keyFields[0]->value(), 81);
    EXPECT_EQ(dlg->keyFields[1]->value(), 87);
    EXPECT_EQ(dlg->keyFields[2]->value(), 68); // that field and the later ones as they were
    EXPECT_EQ(dlg->keyFields[3]->value(), 70);
}

TEST_F(KeyDialogFixture, UnwritableKeyFileIsReportedAndNothingApplied)
{
    // A plain file named "file" sits where the key file's directory would be, so the key file
    // cannot be created.
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    KeyDialog dlg(&owner, dir.path() + QStringLiteral("/file/Tuslar.ini"),
                [this](int code, std::uint16_t v) { actionKeys[static_cast<std::size_t>(code)] = v; });
    dlg.show();
    QTest::keyClick(dlg.keyFields[0], Qt::Key_B);
    QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("dosyası oluşturulamıyor")));
    EXPECT_EQ(actionKeys[0], 65);
    // A failed save keeps the typed key in the field and leaves the old key in force.
    EXPECT_EQ(dlg.keyFields[0]->value(), 'B');
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(KeyDialogFixture, ValuesKeepOnlyTheKeyAndTheThreeModifiers)
{
    // 11 more lines of 65 bring the file to 14 lines, so the load is accepted.
    writeFile("65601\r\n-1\r\n7999\r\n" + QByteArray("65\r\n").repeated(11));
    auto dlg = create();
    EXPECT_EQ(actionKeys[0], 65);     // 65601 = 0x10041: the low 16 bits
    EXPECT_EQ(actionKeys[1], 0xE0FF); // -1: key 255 with all three modifiers
    // 0xE0FF is the mask: the low 8 bits for the key and bits 13 to 15 for the modifiers, so
    // 0x1F3F keeps 0x003F.
    EXPECT_EQ(actionKeys[2], 0x003F); // 7999 = 0x1F3F: bits 8..12 dropped
}
