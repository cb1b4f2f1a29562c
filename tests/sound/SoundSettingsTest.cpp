// The sound settings against real servers, through the assembled program and
// the real dialog: the sink chosen by name gets the stream and the notes, the
// delay follows the latency asked for, a device that is not there gives way
// to the default with one message, and the choice is kept in the settings.
#include "audio/AudioOutput.h"
#include "settings/SettingsStore.h"
#include "tests/e2e/StreamAnalysis.h"
#include "tests/sound/ServerTestSupport.h"
#include "ui/MainWindow.h"
#include "app/Program.h"
#include "ui/SoundSettingsDialog.h"
#include "ui/SoundStatus.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <thread>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

namespace {

double ms(Duration d) { return duration<double, std::milli>(d).count(); }

// Runs `answer` on the sound settings dialog once it shows and has its devices.
void answerDialogWhenListed(std::function<void(SoundSettingsDialog *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto *dlg = qobject_cast<SoundSettingsDialog *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->devicesListed())
            return;
        timer->stop();
        timer->deleteLater();
        answer(dlg);
    });
    timer->start();
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

class SoundSettingsThroughServer : public ServerTest {
protected:
    void SetUp() override
    {
        startServer(QStringLiteral("settings-"));
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_server->addSink(QStringLiteral("other"), QStringLiteral("Oteki_Cikis")))
            << m_server->problem().toStdString();
        QFile::remove(SettingsStore::userFolder() + QStringLiteral("/Sevrinto.ini"));
    }
    // The output as the program makes it: it opens once the settings name the device.
    std::unique_ptr<AudioOutput> makeOutput(StatusLog &log) const
    {
        AudioOutput::Options o;
        o.backend = SoundServer::name(GetParam());
        o.inBackground = true;
        o.openWhenConfigured = true;
        o.status = log.callback();
        return std::make_unique<AudioOutput>(o);
    }
    std::unique_ptr<Program> makeProgram(AudioOutput &out) const
    {
        Program::Options o;
        o.sound = &out;
        o.audio = &out;
        o.keyFilePath = scratchDir() + QStringLiteral("/Tuslar.ini");
        auto program = std::make_unique<Program>(o);
        program->form().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&program->form()));
        return program;
    }
};

TEST_P(SoundSettingsThroughServer, ChosenSinkGetsTheStreamAndTheDelayFollowsTheLatency)
{
    StatusLog log;
    std::unique_ptr<AudioOutput> out = makeOutput(log);
    auto program = makeProgram(*out);
    ASSERT_TRUE(out->waitUntilOpen(seconds(5)));
    EXPECT_EQ(m_server->sinkOfApplication(QStringLiteral("Sevrinto")), QStringLiteral("out"));
    const Duration automatic = out->outputDelay();

    // A latency well above the automatic one, then one below it again: the
    // delay goes both ways.
    for (const int latency : {60, 15}) {
        SCOPED_TRACE(latency);
        QString shownAs;
        int playingBefore = 0, playingAtReturn = 0;
        answerDialogWhenListed([&](SoundSettingsDialog *dlg) {
            auto *devices = dlg->findChild<QComboBox *>(QStringLiteral("deviceBox"));
            auto *latencyBox = dlg->findChild<QSpinBox *>(QStringLiteral("latencyBox"));
            ASSERT_TRUE(devices && latencyBox);
            const int other = devices->findData(QStringLiteral("other"));
            ASSERT_GE(other, 0);
            shownAs = devices->itemText(other);
            EXPECT_GE(devices->findData(QStringLiteral("out")), 0);
            devices->setCurrentIndex(other);
            latencyBox->setValue(latency);
            playingBefore = log.count(AudioOutput::Event::Playing);
            dlg->accept();
        });
        program->form().runMenuCommand(QStringLiteral("sound-settings"));
        playingAtReturn = log.count(AudioOutput::Event::Playing);
        // The window had its control back before the device played again.
        EXPECT_EQ(playingAtReturn, playingBefore);
        EXPECT_EQ(shownAs, QStringLiteral("Oteki_Cikis"));

        ASSERT_TRUE(waitFor([&] { return log.count(AudioOutput::Event::Playing) > playingBefore && out->isOpen(); }, 5000))
            << log.all();
        EXPECT_EQ(m_server->sinkOfApplication(QStringLiteral("Sevrinto")), QStringLiteral("other"));
        EXPECT_EQ(out->config(), (BackendConfig{"other", latency}));
        std::cerr << SoundServer::name(GetParam()) << ": automatic " << ms(automatic) << " ms, asked " << latency
                  << " ms: delay " << ms(out->outputDelay()) << " ms, buffer " << out->bufferFrames() << " frames"
                  << std::endl;
        // The delay is at least what was asked for and not far above it.
        EXPECT_GE(ms(out->outputDelay()), latency * 0.9);
        EXPECT_LE(ms(out->outputDelay()), latency * 2.5 + 8.0);

        // The notes are heard on the chosen sink. A take the server ran dry
        // in (a busy machine) is taken again, twice at most; one without an
        // underrun must be whole.
        const int codes[] = {2, 7, 11};
        e2e::OnsetScan scan;
        for (int take = 0; take < 3; ++take) {
            // A take starts in silence: the last take's last note rings out first.
            if (take > 0)
                std::this_thread::sleep_for(milliseconds(2600));
            ASSERT_TRUE(m_server->startRecording(file("other.raw"), QStringLiteral("other")));
            std::this_thread::sleep_for(milliseconds(300));
            const int underrunsBefore = out->underruns();
            for (const int code : codes) {
                out->playNoteSound(code, SteadyClock::now());
                std::this_thread::sleep_for(milliseconds(300));
            }
            std::this_thread::sleep_for(milliseconds(300));
            m_server->stopRecording();
            scan = e2e::scanOnsets(e2e::readStream(file("other.raw")));
            if (scan.onsets.size() == std::size(codes) || out->underruns() == underrunsBefore)
                break;
            std::cerr << "take " << take + 1 << " spoilt by an underrun: " << scan.problem.toStdString() << std::endl;
        }
        ASSERT_EQ(scan.onsets.size(), std::size(codes)) << scan.problem.toStdString();
        for (std::size_t i = 0; i < std::size(codes); ++i)
            EXPECT_EQ(scan.onsets[i].code, codes[i]);
    }
    EXPECT_EQ(log.count(AudioOutput::Event::Fallback), 0);

    // Kept in the settings file by name, read back at the next start.
    program->form().close();
    QSettings stored(SettingsStore::userFolder() + QStringLiteral("/Sevrinto.ini"), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("SesAygiti")).toString(), QStringLiteral("other"));
    EXPECT_EQ(stored.value(QStringLiteral("Gecikme")).toString(), QStringLiteral("15"));
    program.reset();
    out.reset();
    StatusLog again;
    out = makeOutput(again);
    program = makeProgram(*out);
    ASSERT_TRUE(out->waitUntilOpen(seconds(5)));
    EXPECT_EQ(out->config(), (BackendConfig{"other", 15}));
    EXPECT_EQ(m_server->sinkOfApplication(QStringLiteral("Sevrinto")), QStringLiteral("other"));
    program->form().close();
}

TEST_P(SoundSettingsThroughServer, DeviceThatIsNotThereGivesWayToTheDefaultSaidOnce)
{
    StatusLog log;
    std::unique_ptr<AudioOutput> out = makeOutput(log);
    out->reconfigure({"unplugged_headphones", 0});
    ASSERT_TRUE(out->waitUntilOpen(seconds(8)));
    EXPECT_EQ(m_server->sinkOfApplication(QStringLiteral("Sevrinto")), QStringLiteral("out"));
    EXPECT_EQ(log.count(AudioOutput::Event::Fallback), 1) << log.all();
    EXPECT_EQ(log.count(AudioOutput::Event::NoDevice), 0);
    // Once: the delay settling afterwards says only the delay.
    std::this_thread::sleep_for(milliseconds(600));
    EXPECT_EQ(log.count(AudioOutput::Event::Fallback), 1) << log.all();
    EXPECT_TRUE(soundIndicatorText(out.get()).contains(QStringLiteral(" ms"))) << soundIndicatorText(out.get()).toStdString();

    // Choosing the default again is no fallback.
    const int before = log.count(AudioOutput::Event::Playing);
    out->reconfigure({"", 0});
    ASSERT_TRUE(waitFor([&] { return log.count(AudioOutput::Event::Playing) > before && out->isOpen(); }, 5000));
    EXPECT_EQ(log.count(AudioOutput::Event::Fallback), 1);
}

TEST_P(SoundSettingsThroughServer, CornerShowsWhatPlaysAndItsDelayAtAllTimes)
{
    SoundStatus status;
    AudioOutput::Options o;
    o.backend = SoundServer::name(GetParam());
    o.inBackground = true;
    o.openWhenConfigured = true;
    o.status = status.callback();
    AudioOutput out(o);
    auto program = makeProgram(out);
    status.attach(&program->form(), &out);
    const MainWindow &f = program->form();
    const auto corner = [&f] { return f.ui().soundIndicator->text(); };
    const QString backend = GetParam() == SoundServer::Kind::PipeWire ? QStringLiteral("PipeWire · ")
                                                                      : QStringLiteral("PulseAudio · ");
    // The delay in use, as the corner says it ("11,5" -> 11.5).
    const auto shownMs = [&] {
        return corner().mid(backend.size()).section(QLatin1Char(' '), 0, 0).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };

    ASSERT_TRUE(waitFor([&] { return corner().startsWith(backend); }, 5000)) << corner().toStdString();
    EXPECT_NEAR(shownMs(), ms(out.outputDelay()), 0.051);
    // Nothing went wrong: the status button is left to the recorder.
    EXPECT_EQ(f.statusText(), QStringLiteral("Durum :"));

    // Another latency: the corner follows.
    out.reconfigure({"", 40});
    ASSERT_TRUE(waitFor([&] { return corner().startsWith(backend) && shownMs() >= 40.0; }, 5000)) << corner().toStdString();
    EXPECT_NEAR(shownMs(), ms(out.outputDelay()), 0.051);

    // Lost: silent, said once on the status button; back: both say it.
    m_server->kill();
    ASSERT_TRUE(waitFor([&] { return corner() == QStringLiteral("Ses yok"); }, 3000)) << corner().toStdString();
    EXPECT_TRUE(f.statusText().contains(QStringLiteral("kayboldu"))) << f.statusText().toStdString();
    ASSERT_TRUE(m_server->start()) << m_server->problem().toStdString();
    ASSERT_TRUE(waitFor([&] { return corner().startsWith(backend); }, 5000)) << corner().toStdString();
    EXPECT_TRUE(f.statusText().contains(QStringLiteral("gecikme"))) << f.statusText().toStdString();
    program->form().close();
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundSettingsThroughServer,
                         ::testing::Values(SoundServer::Kind::PipeWire, SoundServer::Kind::PulseAudio),
                         [](const auto &info) { return std::string(SoundServer::name(info.param)); });

} // namespace
