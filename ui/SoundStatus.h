#pragma once
// What the sound output says, brought to the window: a corner of the pad
// always shows what plays and its delay ("PipeWire · 11,5 ms",
// "Ses yok"); a missing, lost or replaced device is said once on the status
// button, and so is a device coming back after a loss.
#include "audio/AudioOutput.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace sev {

class MainWindow;

// What the output reports, in words for the status button ("Ses: PipeWire,
// gecikme 11,5 ms", "Ses aygıtı kayboldu: ..."). Reads what plays and its
// delay from `output`: safe from any thread.
QString soundStatusText(AudioOutput::Event event, const AudioOutput &output);
// The same, read from `output` now and worded in the interface's language
// each time it is called (for a status that follows a change of language).
std::function<QString()> soundStatusWords(AudioOutput::Event event, const AudioOutput &output);
// A short text of what plays, for a corner of the window: the backend and the
// delay in use ("PipeWire · 11,5 ms"), or "Ses yok" (also for no output).
QString soundIndicatorText(const AudioOutput *output);
std::function<QString()> soundIndicatorWords(const AudioOutput *output);

class SoundStatus : public QObject {
    Q_OBJECT
public:
    // For AudioOutput::Options::status: safe from any thread. This object
    // must outlive the output.
    std::function<void(AudioOutput::Event event, const AudioOutput &output)> callback();
    // From now on the window shows it (and what was said before it existed).
    void attach(MainWindow *window, const AudioOutput *output);

private:
    void show(const std::function<QString()> &text, AudioOutput::Event event);

    QPointer<MainWindow> m_window;
    const AudioOutput *m_output = nullptr;
    bool m_hadProblem = false;
    std::function<QString()> m_unshown;   // said before the window was there
};

} // namespace sev
