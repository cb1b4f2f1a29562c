#include "ui/SoundStatus.h"

#include "ui/MainWindow.h"

namespace sev {

std::function<void(const QString &, AudioOutput::Event)> SoundStatus::callback()
{
    return [this](const QString &text, AudioOutput::Event event) {
        QMetaObject::invokeMethod(this, [this, text, event] { show(text, event); }, Qt::QueuedConnection);
    };
}

void SoundStatus::attach(MainWindow *window, const AudioOutput *output)
{
    m_window = window;
    m_output = output;
    if (!m_window)
        return;
    m_window->setSoundIndicator(m_output ? m_output->indicatorText() : QStringLiteral("Ses yok"));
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
        m_window->setSoundIndicator(m_output->indicatorText());
    if (say)
        m_window->setStatusText(text);
}

} // namespace sev
