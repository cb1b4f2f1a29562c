#include "ui/SoundStatus.h"

#include "ui/MainWindow.h"

namespace sev {

namespace {

QString delayText(Duration delay)
{
    // Turkish writes a decimal comma.
    return QString::number(std::chrono::duration<double, std::milli>(delay).count(), 'f', 1)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString soundStatusText(AudioOutput::Event event, const AudioOutput &output)
{
    switch (event) {
    case AudioOutput::Event::Playing:
        return QStringLiteral("Ses: %1, gecikme %2 ms")
            .arg(AudioOutput::displayName(output.backendName()), delayText(output.outputDelay()));
    case AudioOutput::Event::NoDevice:
        return QStringLiteral("Ses aygıtı bulunamadı: program sessiz çalışıyor.");
    case AudioOutput::Event::Lost:
        return QStringLiteral("Ses aygıtı kayboldu: program sessiz çalışıyor, aygıt dönünce ses kendiliğinden gelir.");
    case AudioOutput::Event::Fallback:
        return QStringLiteral("Seçilen ses aygıtı açılamadı: varsayılan aygıt çalıyor.");
    }
    return QString();
}

QString soundIndicatorText(const AudioOutput *output)
{
    const std::string backend = output ? output->backendName() : std::string();
    if (backend.empty() || !output->isOpen())
        return QStringLiteral("Ses yok");
    return QStringLiteral("%1 · %2 ms").arg(AudioOutput::displayName(backend), delayText(output->outputDelay()));
}

std::function<void(AudioOutput::Event, const AudioOutput &)> SoundStatus::callback()
{
    return [this](AudioOutput::Event event, const AudioOutput &output) {
        // Worded here, on the output's thread, with what plays right now.
        const QString text = soundStatusText(event, output);
        QMetaObject::invokeMethod(this, [this, text, event] { show(text, event); }, Qt::QueuedConnection);
    };
}

void SoundStatus::attach(MainWindow *window, const AudioOutput *output)
{
    m_window = window;
    m_output = output;
    if (!m_window)
        return;
    m_window->setSoundIndicator(soundIndicatorText(m_output));
    if (!m_unshown.isEmpty())
        m_window->setStatusText(m_unshown);
    m_unshown.clear();
}

void SoundStatus::show(const QString &text, AudioOutput::Event event)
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
        m_window->setSoundIndicator(soundIndicatorText(m_output));
    if (say)
        m_window->setStatusText(text);
}

} // namespace sev
