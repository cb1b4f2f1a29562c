/*
 * Checks the texts that errorText, saveFailureText and registrationFailures build for each kind of
 * error, with the path or reason put into the text. The texts are in Turkish by default, and in
 * English after setInterfaceLanguage switches. Each case pairs a built error or failure with the
 * whole expected text, compared through QString::fromUtf8 because the literals are UTF-8.
 */
#include "ui/ErrorText.h"

#include "shell/FileTypeRegistration.h"
#include "ui/Language.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace sev;

// Paths come in double quotes and a reason follows after ". ". SettingsNotSaved puts the
// create-file text and the save-failure reason after its own sentence, and Message gives its text
// back unchanged.
TEST(ErrorText, EachKindIsWordedWithItsDetail)
{
    struct Case { Error error; const char *text; };
    const Case cases[] = {
        {invalidInteger(QStringLiteral("abc")), "'abc' geçerli bir tamsayı değeri değil"},
        {badIndex(-1), "Liste dizini sınırların dışında (-1)"},
        {Error(ErrorKind::InvalidColour, QStringLiteral("clBlu")), "'clBlu' geçerli bir renk değeri değil"},
        {Error(ErrorKind::InvalidSettingType, QStringLiteral("kc")), "'kc' için geçersiz veri türü"},
        {Error(ErrorKind::FileOpen, QStringLiteral("/a/b.znl"), QStringLiteral("No such file")),
         "\"/a/b.znl\" dosyası açılamıyor. No such file"},
        {Error(ErrorKind::NotMidi, QStringLiteral("t.mid"), QStringLiteral("No header.")),
         "\"t.mid\" okunabilir bir MIDI dosyası değil. No header."},
        {Error(ErrorKind::NotMusicXml, QStringLiteral("t.xml"), QStringLiteral("No score.")),
         "\"t.xml\" okunabilir bir MusicXML dosyası değil. No score."},
        {Error(ErrorKind::SoundFile, QString(), QStringLiteral("Too long.")), "Ses dosyası yazılamıyor. Too long."},
        {Error(ErrorKind::FileCreate, QStringLiteral("/x"), QStringLiteral("Bir neden")), "\"/x\" dosyası oluşturulamıyor. Bir neden"},
        {Error(ErrorKind::SettingsNotSaved, QStringLiteral("/s.ini"), SaveFailure{SaveFailure::Step::Open, EISDIR, false, {}}),
         "Ayarlar kaydedilemedi. \"/s.ini\" dosyası oluşturulamıyor. Bu bir klasör"},
        {Error(ErrorKind::Message, QStringLiteral("Olduğu gibi.")), "Olduğu gibi."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorText(c.error), QString::fromUtf8(c.text));
}

// In English the reports read as they did before they were worded in Turkish.
TEST(ErrorText, InEnglishEachKindAndReasonIsEnglish)
{
    using Step = SaveFailure::Step;
    struct Case { Error error; const char *text; };
    const Case cases[] = {
        {invalidInteger(QStringLiteral("abc")), "'abc' is not a valid integer value"},
        {badIndex(-1), "List index out of bounds (-1)"},
        {Error(ErrorKind::FileOpen, QStringLiteral("/a/b.znl"), QStringLiteral("No such file")),
         "Cannot open file \"/a/b.znl\". No such file"},
        {Error(ErrorKind::FileCreate, QStringLiteral("/x"), SaveFailure{Step::Sync, EIO, true, {}}),
         "Cannot create file \"/x\". Input/output error (the data could not be written to the disk). "
         "The old file is as it was"},
        {Error(ErrorKind::SettingsNotSaved, QStringLiteral("/s.ini"), SaveFailure{Step::Open, EISDIR, false, {}}),
         "The settings could not be saved. Cannot create file \"/s.ini\". This is a folder"},
        {Error(ErrorKind::NotMidi, QStringLiteral("t.mid"), QStringLiteral("No header.")),
         "\"t.mid\" is not a MIDI file that can be read. No header."},
    };
    // All English texts are collected and Turkish is set back before anything is compared, so a
    // failed expectation cannot leave later tests in English.
    ASSERT_TRUE(setInterfaceLanguage(Language::English));
    QStringList english;
    for (const Case &c : cases)
        english << errorText(c.error);
    setInterfaceLanguage(Language::Turkish);
    for (qsizetype i = 0; i < english.size(); ++i)
        EXPECT_EQ(english[i], QString::fromUtf8(cases[i].text));
}

// Whether the old-file sentence appears, and its wording, depends on the step and not only on the
// flag. Open, Sync and Rename add "as it was" when the flag is true. FolderRefuses adds a
// different sentence. NotRegularFile and FolderSync add none. Platform uses its own text in place
// of an errno reason.
TEST(ErrorText, ASaveFailureSaysWhereItStoppedAndWhetherTheOldFileStayed)
{
    using Step = SaveFailure::Step;
    struct Case { SaveFailure failure; const char *text; };
    const Case cases[] = {
        {{Step::Open, EISDIR, false, {}}, "Bu bir klasör"},
        {{Step::Open, ENOSPC, true, {}}, "Diskte yer kalmadı. Eski dosya olduğu gibi duruyor"},
        {{Step::NotRegularFile, 0, true, {}}, "Sıradan bir dosya değil"},
        {{Step::FolderRefuses, EACCES, false, {}}, "Klasöre yazılamıyor (Erişim izni yok)"},
        {{Step::FolderRefuses, EROFS, true, {}},
         "Klasöre yazılamıyor (Dosya sistemi salt okunur). Eski dosya, bozulmasın diye yerinde değiştirilmedi"},
        {{Step::Write, ENOSPC, false, {}}, "Diskte yer kalmadı"},
        {{Step::Sync, EIO, true, {}}, "Giriş/çıkış hatası (veriler diske yazılamadı). Eski dosya olduğu gibi duruyor"},
        {{Step::Rename, EBUSY, true, {}}, "Dosya kullanımda (yeni dosya yerine konamadı). Eski dosya olduğu gibi duruyor"},
        {{Step::FolderSync, EIO, true, {}},
         "Giriş/çıkış hatası (dosya yazıldı, ancak klasördeki değişiklik diske işlenemedi)"},
        {{Step::Platform, 0, true, QStringLiteral("Access is denied")}, "Access is denied. Eski dosya olduğu gibi duruyor"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(saveFailureText(c.failure), QString::fromUtf8(c.text));
}

// The item without an error is left out. The other two are each "target: reason", and the
// FileCreate item gives only its save-failure reason, so its path appears once.
TEST(ErrorText, RegistrationFailuresNameTheirTargetsOnce)
{
    RegistrationResult r;
    r.items << RegistrationItem{QStringLiteral("/ok"), std::nullopt}
            << failedItem(QStringLiteral("update-mime-database"), QString::fromUtf8("süre aşımı"))
            << RegistrationItem{QStringLiteral("/full"),
                                Error(ErrorKind::FileCreate, QStringLiteral("/full"),
                                      SaveFailure{SaveFailure::Step::Write, ENOSPC, false, {}})};
    EXPECT_EQ(registrationFailures(r),
              (QStringList{QString::fromUtf8("update-mime-database: süre aşımı"),
                           QString::fromUtf8("/full: Diskte yer kalmadı")}));
}
