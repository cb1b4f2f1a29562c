#pragma once
// The sound settings: which output device plays (the default, or one the
// sound server lists) and the latency asked of it ("Otomatik" or a number of
// milliseconds). The device list is read on a thread of its own, so the
// dialog shows at once and a slow server holds nothing up.
#include "ui/Dialogs.h"

#include <QDialog>
#include <thread>

class QComboBox;
class QLabel;
class QSpinBox;

namespace sev {

class SoundSettingsDialog : public QDialog {
    Q_OBJECT
public:
    SoundSettingsDialog(QWidget *owner, const SoundSettingsRequest &request);
    // Waits for the device list's thread (bounded by the server's time-out).
    ~SoundSettingsDialog() override;

    // What the dialog holds now.
    SoundChoice choice() const;
    // False until the device list has arrived (or failed).
    bool devicesListed() const { return m_listed; }

signals:
    void devicesArrived();

private:
    void showDevices(const std::vector<AudioDevice> &devices);

    QComboBox *m_device = nullptr;
    QSpinBox *m_latency = nullptr;
    QLabel *m_note = nullptr;
    QString m_current;
    bool m_listed = false;
    std::thread m_lister;
};

} // namespace sev
