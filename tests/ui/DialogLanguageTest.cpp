// The settings dialogs in both languages: the ones kept between openings
// follow a change of the language at once and come back to Turkish as they
// were; the one built at each opening is built in the language of the moment.
#include "tests/support/VisibleTexts.h"
#include "ui/KeyDialog.h"
#include "ui/Language.h"
#include "ui/SoundSettingsDialog.h"
#include "ui/TuningDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace sev;

namespace {

QStringList textsOf(QWidget *top)
{
    QStringList all;
    for (const sevtest::SeenText &t : sevtest::visibleTexts(top))
        all << t.where + QLatin1Char('|') + t.text;
    return all;
}

QStringList turkishLeftIn(QWidget *top)
{
    QStringList found;
    for (const sevtest::SeenText &t : sevtest::visibleTexts(top))
        if (sevtest::hasTurkishLetters(t.text))
            found << t.where + QStringLiteral(": ") + t.text;
    return found;
}

class DialogLanguage : public ::testing::Test {
protected:
    void TearDown() override { setInterfaceLanguage(Language::Turkish); }
    QTemporaryDir dir;
    QWidget owner;
};

} // namespace

// Each case builds one dialog through make and runs the same three checks: the Turkish title, then
// English with no Turkish letters left, then Turkish again with every text exactly as it was.
TEST_F(DialogLanguage, KeptDialogsFollowTheLanguageAndComeBackAsTheyWere)
{
    // make returns a new dialog that is ready to read, and the titles are UTF-8 literals compared
    // through QString::fromUtf8.
    struct Case {
        const char *name;
        std::function<QDialog *()> make;
        const char *turkishTitle, *englishTitle;
    };
    const Case cases[] = {
        {"tuning",
         [this] {
             // The tuning dialog is prepared before it is handed back, as the units test below
             // also does before reading its fields.
             auto *d = new TuningDialog(&owner, dir.path(), {});
             d->prepare();
             return d;
         },
         "Akort Ayarları", "Tuning"},
        {"keys", [this] { return new KeyDialog(&owner, dir.filePath(QStringLiteral("Tuslar.ini")), {}); },
         "Tuş Kısayol Atamaları", "Key Assignments"},
    };
    for (const Case &c : cases) {
        // make hands back a raw new dialog, so the unique_ptr owns it and deletes it at the end of
        // each pass, before the next case is built.
        std::unique_ptr<QDialog> dialog(c.make());
        // The snapshot is taken before any switch, so the final comparison covers every visible
        // text and its place, not just the title.
        const QStringList turkish = textsOf(dialog.get());
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.turkishTitle)) << c.name;

        // This is an ASSERT because the English checks mean nothing if setInterfaceLanguage
        // reports that the switch failed.
        ASSERT_TRUE(setInterfaceLanguage(Language::English));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.englishTitle)) << c.name;
        const QStringList left = turkishLeftIn(dialog.get());
        EXPECT_TRUE(left.isEmpty()) << c.name << ":\n" << left.join(QLatin1Char('\n')).toStdString();

        // The result is not checked here; TearDown sets Turkish again in any case.
        setInterfaceLanguage(Language::Turkish);
        // Whole lists are compared, so the same texts must come back in the same places and in the
        // same order as the first snapshot.
        EXPECT_EQ(textsOf(dialog.get()), turkish) << c.name;
    }
}

// The unit suffixes and the built-in tuning names are read straight from the dialog's fields. Item
// 1 must equal whatever TuningDialog::ussakName() gives in English and must hold no Turkish
// letters.
TEST_F(DialogLanguage, TheTuningDialogsUnitsAndBuiltInTuningsChangeToo)
{
    TuningDialog dialog(&owner, dir.path(), {});
    dialog.prepare();
    ASSERT_TRUE(setInterfaceLanguage(Language::English));
    EXPECT_EQ(dialog.komaFields[0]->suffix(), QStringLiteral(" comma"));
    EXPECT_EQ(dialog.fineFields[0]->suffix(), QStringLiteral(" cents"));
    EXPECT_EQ(dialog.presetBox->itemText(0), QStringLiteral("Equal temperament"));
    EXPECT_EQ(dialog.presetBox->itemText(1), TuningDialog::ussakName());
    EXPECT_FALSE(sevtest::hasTurkishLetters(dialog.presetBox->itemText(1)));

    // Back in Turkish, the same items take their Turkish texts again, including the note name in
    // parentheses.
    setInterfaceLanguage(Language::Turkish);
    EXPECT_EQ(dialog.komaFields[0]->suffix(), QStringLiteral(" koma"));
    EXPECT_EQ(dialog.presetBox->itemText(0), QString::fromUtf8("Eşit Aralıklı"));
    EXPECT_EQ(dialog.presetBox->itemText(1), QString::fromUtf8("Uşşak (Si bemol 2)"));
}

// This dialog is built anew for each language inside the loop. The stored device is not in the
// empty device list, so the box shows it with a note that it is absent.
TEST_F(DialogLanguage, TheSoundSettingsAreBuiltInTheLanguageOfTheMoment)
{
    SoundSettingsRequest request;
    request.current = {QStringLiteral("gone-device"), 0};
    request.listDevices = [] { return std::vector<AudioDevice>{}; };
    for (const Language language : {Language::English, Language::Turkish}) {
        ASSERT_TRUE(setInterfaceLanguage(language));
        SoundSettingsDialog dialog(&owner, request);
        // The device list comes in after construction, so the test waits up to 5000 ms for
        // devicesArrived before it reads the boxes.
        QSignalSpy arrived(&dialog, &SoundSettingsDialog::devicesArrived);
        ASSERT_TRUE(arrived.wait(5000));
        const auto *device = dialog.findChild<QComboBox *>(QStringLiteral("deviceBox"));
        const auto *latency = dialog.findChild<QSpinBox *>(QStringLiteral("latencyBox"));
        // The boxes are found by object name, and both must be found before either is used.
        ASSERT_TRUE(device && latency);
        if (language == Language::English) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sound Settings"));
            EXPECT_EQ(device->itemText(0), QStringLiteral("Default device"));
            EXPECT_EQ(device->itemText(1), QStringLiteral("gone-device (not present now)"));
            EXPECT_EQ(latency->specialValueText(), QStringLiteral("Automatic"));
            const QStringList left = turkishLeftIn(&dialog);
            EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ses Ayarları"));
            EXPECT_EQ(device->itemText(1), QString::fromUtf8("gone-device (şu an yok)"));
            EXPECT_EQ(latency->specialValueText(), QStringLiteral("Otomatik"));
        }
    }
}
