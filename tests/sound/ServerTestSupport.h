#pragma once
// What the sound-server tests share: a log of what the output said, and a
// fixture that runs a server of the test's kind in a runtime folder of its
// own and points this process at it.
#include "audio/AudioOutput.h"
#include "ui/SoundStatus.h"
#include "tests/support/SoundServers.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sevtest {

struct StatusLog {
    std::mutex mutex;
    std::vector<std::pair<QString, sev::AudioOutput::Event>> said;

    // Keeps each report as the window words it.
    std::function<void(sev::AudioOutput::Event, const sev::AudioOutput &)> callback()
    {
        return [this](sev::AudioOutput::Event event, const sev::AudioOutput &output) {
            const QString text = sev::soundStatusText(event, output);
            std::lock_guard lock(mutex);
            said.emplace_back(text, event);
        };
    }
    // How many texts held `part`.
    int count(const QString &part)
    {
        std::lock_guard lock(mutex);
        return int(std::count_if(said.begin(), said.end(), [&part](const auto &s) { return s.first.contains(part); }));
    }
    int count(sev::AudioOutput::Event event)
    {
        std::lock_guard lock(mutex);
        return int(std::count_if(said.begin(), said.end(), [event](const auto &s) { return s.second == event; }));
    }
    // Every text said, in order, for a failure's message.
    std::string all()
    {
        std::lock_guard lock(mutex);
        QStringList texts;
        for (const auto &s : said)
            texts << s.first;
        return texts.join(QLatin1Char('|')).toStdString();
    }
};

class ServerTest : public ::testing::TestWithParam<SoundServer::Kind> {
protected:
    // Starts the server in the scratch folder `<prefix><kind>`.
    void startServer(const QString &prefix)
    {
        if (GetParam() == SoundServer::Kind::PulseAudio && pulseAudioRoot().isEmpty())
            GTEST_FAIL() << "the unpacked PulseAudio daemon is missing: run tools/install-deps.sh";
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_server = std::make_unique<SoundServer>(
            GetParam(), scratchDir() + QLatin1Char('/') + prefix + QString::fromLatin1(SoundServer::name(GetParam())));
        ASSERT_TRUE(m_server->start()) << m_server->problem().toStdString();
        m_server->applyToThisProcess();
    }
    void TearDown() override
    {
        m_server.reset();
        if (!m_savedRuntime.isNull())
            qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    }
    QString file(const char *name) const { return m_server->runtimeDir() + QLatin1Char('/') + QLatin1String(name); }

    std::unique_ptr<SoundServer> m_server;
    QByteArray m_savedRuntime;
};

} // namespace sevtest
