// Nothing cut off: every window and dialog of the assembled program, opened
// as a user opens them, at view scale 100 % and 200 %, shows each of its
// texts whole (labels, buttons, check boxes and the window's title). With the
// program's look, as users see it, and without it, as when its style sheet
// cannot be loaded: fonts then pass from containers to their controls.
#include "app/AppSetup.h"
#include "app/Program.h"
#include "document/NoteList.h"
#include "settings/SettingsStore.h"
#include "tests/support/FakeTime.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextFits.h"
#include "ui/AboutBox.h"
#include "ui/Dialogs.h"
#include "ui/HelpWindow.h"
#include "ui/Language.h"
#include "ui/MainWindow.h"
#include "ui/NoteListView.h"
#include "ui/StatusLine.h"

#include <QApplication>
#include <QStyleFactory>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;

namespace {

// Runs `command`, which opens a modal dialog, checks the dialog once it is
// up and closes it. Returns the check's faults; fails when no dialog came.
QString checkModal(const std::function<void()> &command)
{
    QString faults;
    bool seen = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer.stop();
        seen = true;
        QTest::qWait(50); // layouts and a first paint
        faults = describe(dialog) + QStringLiteral(": ") + textsThatDoNotFit(dialog);
        if (faults.endsWith(QStringLiteral(": ")))
            faults.clear();
        dialog->reject();
    });
    timer.start();
    command();
    EXPECT_TRUE(seen) << "no dialog opened";
    return faults;
}

QString checkWindow(QWidget *w)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << describe(w).toStdString();
    const QString faults = textsThatDoNotFit(w);
    return faults.isEmpty() ? QString() : describe(w) + QStringLiteral(": ") + faults;
}

class TextFits : public ::testing::TestWithParam<std::tuple<int, bool, Language>> {
protected:
    void SetUp() override
    {
        QFile::remove(SettingsStore::userFolder() + QStringLiteral("/Sevrinto.ini"));
        setDialogs(nullptr); // the real dialogs, as a user sees them
        // The program's look and fonts, as at start-up.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        substituteFonts();
        if (withLook())
            applyLook(*qApp);
        setInterfaceLanguage(language());
        Program::Options o;
        o.sound = &sink;
        o.keyFilePath = scratchDir() + QStringLiteral("/Tuslar.ini");
        program = std::make_unique<Program>(o);
        MainWindow &f = program->form();
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.runMenuCommand(QStringLiteral("scale-%1").arg(scale()));
        f.runMenuCommand(QStringLiteral("toggle-list"));
        for (const char *line : {"00=0", "05=250", "13=500"})
            f.notes().append(QString::fromLatin1(line));
        f.recountLabel();
    }
    void TearDown() override
    {
        program.reset();
        setDialogs(nullptr);
        qApp->setStyleSheet(QString());
        setInterfaceLanguage(Language::Turkish);
    }
    int scale() const { return std::get<0>(GetParam()); }
    bool withLook() const { return std::get<1>(GetParam()); }
    Language language() const { return std::get<2>(GetParam()); }
    RecordingSink sink;
    std::unique_ptr<Program> program;
};

} // namespace

TEST_P(TextFits, EveryWindowAndDialogShowsItsTextsWhole)
{
    MainWindow &f = program->form();
    QStringList faults;
    faults << checkWindow(&f);

    program->help().showWindow();
    faults << checkWindow(&program->help());
    program->about().showWindow();
    faults << checkWindow(&program->about());
    program->about().hide();

    // The change panel, inside the main window.
    f.ui().noteListView->setSelectedIndex(1);
    f.runMenuCommand(QStringLiteral("change-note"));
    faults << checkWindow(&f);

    for (const char *command : {"key-settings", "sound-settings", "tuning-settings", "time-step"}) {
        SCOPED_TRACE(command);
        faults << checkModal([&] { f.runMenuCommand(QString::fromLatin1(command)); });
    }
    faults.removeAll(QString());
    EXPECT_TRUE(faults.isEmpty()) << "at " << scale() << " %" << (withLook() ? "" : " without the look")
                                   << (language() == Language::English ? " in English" : "") << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ViewScales, TextFits,
                         ::testing::Combine(::testing::Values(100, 200), ::testing::Bool(),
                                            ::testing::Values(Language::Turkish, Language::English)),
                         [](const auto &info) {
                             return "Scale" + std::to_string(std::get<0>(info.param))
                                    + (std::get<1>(info.param) ? "" : "WithoutLook")
                                    + (std::get<2>(info.param) == Language::English ? "English" : "Turkish");
                         });

// A status longer than the line (an opened tune's fit with many frets
// moved) shows cut with "…" and whole in the line's hint; a short one shows
// as it is, with no hint. The program reads the whole text either way.
TEST_P(TextFits, ALongStatusShowsCutAndWholeInItsHint)
{
    MainWindow &f = program->form();
    const QString fitted = QString::fromUtf8(
        "420 nota: 411'i yerinde, 9'u taşındı · ahenk −5 · Mİ −2 koma, SOL- −9 koma, Mİ-2 −2 koma, "
        "DO-K +4 koma, FA +4 koma");
    f.setStatusText(fitted);
    QTest::qWait(20);
    StatusLine *line = f.ui().statusButton;
    EXPECT_EQ(f.statusText(), fitted);
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
    EXPECT_TRUE(fitted.startsWith(line->text().chopped(1)));
    EXPECT_EQ(line->toolTip(), fitted);
    EXPECT_EQ(textsThatDoNotFit(&f), QString());

    f.setStatusText(QString::fromUtf8("Serbest...(Kayıt Yok)"));
    EXPECT_EQ(line->text(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    EXPECT_EQ(line->toolTip(), QString());
}
