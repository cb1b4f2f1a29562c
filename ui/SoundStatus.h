#pragma once
// What the sound output says, brought to the window: a corner of the pad
// always shows what plays and its delay ("PipeWire · 11,5 ms",
// "Ses yok"); a missing, lost or replaced device is said once on the status
// button, and so is a device coming back after a loss.
#include "audio/AudioOutput.h"

#include <QObject>
#include <QPointer>

namespace sev {

class MainWindow;

class SoundStatus : public QObject {
    Q_OBJECT
public:
    // For AudioOutput::Options::status: safe from any thread. This object
    // must outlive the output.
    std::function<void(const QString &text, AudioOutput::Event event)> callback();
    // From now on the window shows it (and what was said before it existed).
    void attach(MainWindow *window, const AudioOutput *output);

private:
    void show(const QString &text, AudioOutput::Event event);

    QPointer<MainWindow> m_window;
    const AudioOutput *m_output = nullptr;
    bool m_hadProblem = false;
    QString m_unshown;   // said before the window was there
};

} // namespace sev
