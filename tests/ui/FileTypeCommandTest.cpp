/*
 * Tests the command that registers the program's file type with the desktop. The global dialog
 * service is swapped for a recorder, so each message box is captured instead of shown. The fixture
 * installs the recorder in SetUp and clears it in TearDown. A temporary set of XDG home folders
 * receives the desktop entry and the MIME package. Each test runs registerFileTypeCommand, then
 * checks the one box it produced and the files it left behind.
 */
#include "ui/FileTypeCommand.h"

#include "shell/FileTypeRegistration.h"
#include "tests/shell/ShellTestSupport.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Records every message box and answers OK; no other dialog is expected.
class RecordingDialogs final : public sev::Dialogs {
public:
    // One captured messageBox call. The owner is kept so a test can check that the box was
    // parented to the fixture's widget.
    struct Box {
        QString text;
        QString title;
        sev::MsgButtons buttons;
        sev::MsgIcon icon;
        QWidget *owner;
    };
    QList<Box> boxes;
    // Counts calls to every dialog except messageBox; each test expects it to stay zero.
    int otherDialogs = 0;

    sev::MsgResult messageBox(QWidget *owner, const QString &text, const QString &title,
                              sev::MsgButtons buttons, sev::MsgIcon icon) override
    {
        // Every box answers Ok, so the command under test never sees a cancel.
        boxes << Box{text, title, buttons, icon, owner};
        return sev::MsgResult::Ok;
    }
    QString openFileName(QWidget *, const sev::FileDialogRequest &) override { ++otherDialogs; return {}; }
    QString saveFileName(QWidget *, const sev::FileDialogRequest &) override { ++otherDialogs; return {}; }
    std::optional<QColor> chooseColor(QWidget *, const QColor &, QList<QColor> &) override
    {
        ++otherDialogs;
        return std::nullopt;
    }
    // inputBox hands back its initial text and askChoice its escape index, the answers of a dialog
    // that was dismissed.
    QString inputBox(QWidget *, const QString &, const QString &, const QString &initial) override
    {
        ++otherDialogs;
        return initial;
    }
    std::optional<sev::SoundChoice> soundSettings(QWidget *, const sev::SoundSettingsRequest &) override
    {
        ++otherDialogs;
        return std::nullopt;
    }
    int askChoice(QWidget *, const QString &, const QString &, const QStringList &, int, int escape,
                  sev::MsgIcon) override
    {
        ++otherDialogs;
        return escape;
    }
};

class FileTypeCommand : public ::testing::Test {
protected:
    // Installed before each test so the command's dialogs reach the recorder, and reset to nullptr
    // after it so the recorder is not left installed once the fixture is destroyed.
    void SetUp() override { sev::setDialogs(&dialogs); }
    void TearDown() override { sev::setDialogs(nullptr); }
    RecordingDialogs dialogs;
    QWidget owner;
    sevtest::XdgHomes homes;
};

} // namespace

TEST_F(FileTypeCommand, CompletionMessageOnlyAfterEverythingWasWritten)
{
    // The path has a space and a non-ASCII letter, so the Exec line checked below has to quote it.
    EXPECT_TRUE(sev::registerFileTypeCommand(&owner, QStringLiteral("/opt/Saz Programı/sevrinto")));

    // Exactly one box means the completion message came once, after both files were written.
    ASSERT_EQ(dialogs.boxes.size(), 1);
    const auto &box = dialogs.boxes.first();
    EXPECT_EQ(box.text,
              QString::fromUtf8("\r\nİŞLEM TAMAMLANDI. \r\n\r\nSimgelerin Görüntülerinin Güncellenmesi için "
                                "\r\nBilgisayarınızı Yeniden başlatmanız yeterli olacaktır."));
    EXPECT_EQ(box.buttons, sev::MsgButtons::Ok);
    EXPECT_EQ(box.icon, sev::MsgIcon::Information);
    EXPECT_EQ(box.owner, &owner);
    EXPECT_EQ(dialogs.otherDialogs, 0);
    // The Exec value is the quoted path followed by %f, the desktop entry code for a single file
    // argument.
    EXPECT_TRUE(sevtest::readAll(homes.data() + QStringLiteral("/applications/sevrinto-zezoverur.desktop"))
                    .contains("Exec=\"/opt/Saz Programı/sevrinto\" %f\n"));
    // The desktop calls the type by the program's name; the old class name
    // stays only in identifiers.
    EXPECT_TRUE(sevtest::readAll(homes.data() + QStringLiteral("/mime/packages/sevrinto-zezoverur.xml"))
                    .contains("<comment xml:lang=\"tr\">Sevrinto nota listesi</comment>"));
}

TEST_F(FileTypeCommand, FailureIsAnErrorBoxNamingWhatWasNotWritten)
{
    // A file where the applications folder belongs: the desktop entry cannot be written.
    const QString blocker = homes.data() + QStringLiteral("/applications");
    // A plain file at the applications folder's path makes the desktop entry inside it impossible
    // to create.
    ASSERT_TRUE(sevtest::writeAll(blocker, "in the way\n"));

    EXPECT_FALSE(sev::registerFileTypeCommand(&owner, QStringLiteral("/usr/bin/sevrinto")));

    ASSERT_EQ(dialogs.boxes.size(), 1);
    const auto &box = dialogs.boxes.first();
    EXPECT_EQ(box.icon, sev::MsgIcon::Error);
    EXPECT_EQ(box.buttons, sev::MsgButtons::Ok);
    // The error box must not carry the completion text, and it must name the full path of the
    // entry that could not be written.
    EXPECT_FALSE(box.text.contains(QString::fromUtf8("TAMAMLANDI")));
    EXPECT_TRUE(box.text.contains(blocker + QStringLiteral("/sevrinto-zezoverur.desktop")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QLatin1Char('.')));
}

TEST_F(FileTypeCommand, RegistersTheRunningProgramFile)
{
    // With no path given, the command registers the running executable; the expected Exec is
    // quoted by the same desktopExecArgument.
    EXPECT_TRUE(sev::registerFileTypeCommand(&owner));
    const QByteArray desktop =
        sevtest::readAll(homes.data() + QStringLiteral("/applications/sevrinto-zezoverur.desktop"));
    const QString exec = sev::desktopExecArgument(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(desktop.contains("Exec=" + exec.toUtf8() + " %f\n"))
        << desktop.constData();
}
