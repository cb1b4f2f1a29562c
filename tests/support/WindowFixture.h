#pragma once
// The main window on fake time, a recording sound sink and scripted dialogs:
// the set-up the window's command tests share.
#include "tests/support/FakeTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/CommandMap.h"
#include "ui/ErrorHandler.h"
#include "ui/DocumentCommands.h"
#include "ui/MainWindow.h"
#include "ui/PlaybackCommands.h"
#include "ui/ViewCommands.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

namespace sevtest {

class WindowFixture : public ::testing::Test {
protected:
    // Creates, starts and shows the window; `loadSettings` stands in for the
    // settings store at start-up.
    void openWindow(std::function<void()> loadSettings = {})
    {
        sev::MainWindow::Options o;
        o.sound = &sink;
        o.clock = &clock;
        o.loop = &loop;
        o.metronome = metronomeSink;
        o.journalFolder = journalFolder;
        form = std::make_unique<sev::MainWindow>(o);
        loop.runTimerAction = [this](const std::function<void()> &a) { sev::runCommand(form.get(), a); };
        if (loadSettings)
            QObject::connect(form.get(), &sev::MainWindow::settingsLoadRequested, std::move(loadSettings));
        form->startUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Lines appended one by one, as a recording appends them.
    void fill(std::initializer_list<const char *> lines)
    {
        for (const char *l : lines)
            form->notes().append(QString::fromUtf8(l));
        form->recountLabel();
    }
    QStringList notes() const { return form->notes().noteLines(); }
    QString path(const char *name) const { return dir.path() + QLatin1Char('/') + QString::fromUtf8(name); }
    QAction *entry(const char *name) const
    {
        return form->commands().menu()->findChild<QAction *>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    QString journalFolder; // the window keeps no journal unless a test gives it one
    FakeClock clock;
    FakeLoop loop{clock};
    RecordingSink sink;
    sev::MetronomeSink *metronomeSink = nullptr; // set before openWindow to hear the metronome's plans
    ScriptedDialogs dialogs;
    std::unique_ptr<sev::MainWindow> form;
};

} // namespace sevtest
