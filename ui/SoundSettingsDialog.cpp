#include "ui/SoundSettingsDialog.h"

#include "settings/Settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace sev {


SoundSettingsDialog::SoundSettingsDialog(QWidget *owner, const SoundSettingsRequest &request)
    : QDialog(owner), m_current(request.current.device)
{
    setObjectName(QStringLiteral("soundSettingsDialog"));
    // Built each time it opens, so in the language of the moment.
    setWindowTitle(tr("Ses Ayarları"));

    m_device = new QComboBox(this);
    m_device->setObjectName(QStringLiteral("deviceBox"));
    m_device->setMinimumContentsLength(32);
    m_device->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_device->addItem(tr("Varsayılan aygıt"), QString());
    // The chosen device stays chosen while the list is read (and when the
    // server does not list it now: it may come back).
    if (!m_current.isEmpty()) {
        m_device->addItem(m_current, m_current);
        m_device->setCurrentIndex(1);
    }

    m_latency = new QSpinBox(this);
    m_latency->setObjectName(QStringLiteral("latencyBox"));
    m_latency->setRange(0, MaxSoundLatencyMs);
    m_latency->setSpecialValueText(tr("Otomatik"));
    m_latency->setSuffix(QStringLiteral(" ms"));
    m_latency->setValue(std::clamp(request.current.latencyMs, 0, MaxSoundLatencyMs));
    m_latency->setToolTip(tr("Otomatik: aygıtın boşluksuz çalabildiği en düşük gecikme"));

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("deviceNote"));

    auto *form = new QFormLayout;
    form->addRow(tr("Çıkış aygıtı:"), m_device);
    form->addRow(tr("Gecikme:"), m_latency);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addWidget(buttons);

    if (request.listDevices) {
        m_note->setText(tr("Aygıtlar okunuyor..."));
        // The result is posted to this dialog; the destructor joins the
        // thread, and events posted to a dialog that is gone are dropped.
        m_lister = std::thread([this, list = request.listDevices] {
            const std::vector<AudioDevice> devices = list();
            QMetaObject::invokeMethod(this, [this, devices] { showDevices(devices); }, Qt::QueuedConnection);
        });
    } else {
        m_listed = true;
    }
}

SoundSettingsDialog::~SoundSettingsDialog()
{
    if (m_lister.joinable())
        m_lister.join();
}

void SoundSettingsDialog::showDevices(const std::vector<AudioDevice> &devices)
{
    const QString chosen = m_device->currentData().toString();
    m_device->clear();
    m_device->addItem(tr("Varsayılan aygıt"), QString());
    bool found = chosen.isEmpty();
    for (const AudioDevice &d : devices) {
        const QString name = QString::fromStdString(d.name);
        m_device->addItem(QString::fromStdString(d.description), name);
        m_device->setItemData(m_device->count() - 1, name, Qt::ToolTipRole);
        found = found || name == chosen;
    }
    if (!found)
        //: A chosen sound device the server does not list now.
        m_device->addItem(tr("%1 (şu an yok)").arg(chosen), chosen);
    m_device->setCurrentIndex(std::max(0, m_device->findData(chosen)));
    m_note->setText(devices.empty() ? tr("Ses sunucusu aygıt listesi vermedi.") : QString());
    m_listed = true;
    emit devicesArrived();
}

SoundChoice SoundSettingsDialog::choice() const
{
    return {m_device->currentData().toString(), m_latency->value()};
}

} // namespace sev
