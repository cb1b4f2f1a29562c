#include "ui/SoundStatus.h"

#include "ui/Language.h"
#include "ui/MainWindow.h"

namespace sev {

namespace {

double delayMs(const AudioOutput &output)
{
    return std::chrono::duration<double, std::milli>(output.outputDelay()).count();
}

} // namespace

std::function<QString()> soundStatusWords(AudioOutput::Event event, const AudioOutput &output)
{
    // What plays is read now; the words are chosen when shown.
    const QString name = AudioOutput::displayName(output.backendName());
    const double ms = delayMs(output);
    return [event, name, ms]() -> QString {
        switch (event) {
        case AudioOutput::Event::Playing:
            //: %1 the sound system (PipeWire, PulseAudio...), %2 the delay in milliseconds.
            return SoundStatus::tr("Ses: %1, gecikme %2 ms").arg(name, decimalText(ms, 1));
        case AudioOutput::Event::NoDevice:
            return SoundStatus::tr("Ses aygıtı bulunamadı: program sessiz çalışıyor.");
        case AudioOutput::Event::Lost:
            return SoundStatus::tr(
                "Ses aygıtı kayboldu: program sessiz çalışıyor, aygıt dönünce ses kendiliğinden gelir.");
        case AudioOutput::Event::Fallback:
            return SoundStatus::tr("Seçilen ses aygıtı açılamadı: varsayılan aygıt çalıyor.");
        }
        return QString();
    };
}

QString soundStatusText(AudioOutput::Event event, const AudioOutput &output)
{
    return soundStatusWords(event, output)();
}

std::function<QString()> soundIndicatorWords(const AudioOutput *output)
{
    const std::string backend = output ? output->backendName() : std::string();
    if (backend.empty() || !output->isOpen())
        //: The sound corner when nothing plays the sound.
        return [] { return SoundStatus::tr("Ses yok"); };
    const QString name = AudioOutput::displayName(backend);
    const double ms = delayMs(*output);
    return [name, ms] { return QStringLiteral("%1 · %2 ms").arg(name, decimalText(ms, 1)); };
}

QString soundIndicatorText(const AudioOutput *output)
{
    return soundIndicatorWords(output)();
}

std::function<void(AudioOutput::Event, const AudioOutput &)> SoundStatus::callback()
{
    return [this](AudioOutput::Event event, const AudioOutput &output) {
        // Worded here, on the output's thread, with what plays right now.
        auto text = soundStatusWords(event, output);
        QMetaObject::invokeMethod(
            this, [this, text = std::move(text), event] { show(text, event); }, Qt::QueuedConnection);
    };
}

void SoundStatus::attach(MainWindow *window, const AudioOutput *output)
{
    m_window = window;
    m_output = output;
    if (!m_window)
        return;
    m_window->setSoundIndicator(soundIndicatorWords(m_output));
    if (m_unshown)
        m_window->setStatusText(m_unshown);
    m_unshown = nullptr;
}

void SoundStatus::show(const std::function<QString()> &text, AudioOutput::Event event)
{
    using Event = AudioOutput::Event;
    const bool playing = event == Event::Playing;
    // A device that plays is news only after a loss or an absence.
    const bool say = !playing || m_hadProblem;
    m_hadProblem = event == Event::NoDevice || event == Event::Lost;
    if (!m_window) {
        if (say)
            m_unshown = text;
        return;
    }
    if (m_output)
        m_window->setSoundIndicator(soundIndicatorWords(m_output));
    if (say)
        m_window->setStatusText(text);
}

} // namespace sev
