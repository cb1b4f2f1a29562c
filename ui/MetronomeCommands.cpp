/*
 * Keeps the usul metronome's switch, usul, tempo, volume and count-in, mirrors them in the
 * "Metronom" menu and in the window state, and sends a MetronomePlan to the sink each time they
 * change. Changes to the switch, usul and tempo pass through announce(), which saves the state,
 * refreshes the check marks and emits changed(). Starting the metronome, changing its usul or
 * tempo, or a tune start via newCycleSoon() calls restart(), which puts a new cycle StartLead
 * after now. A watch on the event loop's modal state holds the plan while a menu or dialog is open
 * during a running tune, cutting the strokes off at m_heldAt, and on close shifts the start by the
 * modal time that passed.
 */
#include "ui/MetronomeCommands.h"

#include "music/Lesson.h"
#include "music/Player.h"
#include "ui/CommandMap.h"
#include "ui/Language.h"
#include "ui/Dialogs.h"
#include "ui/LearningCommands.h"
#include "ui/MainWindow.h"
#include "ui/PlaybackCommands.h"
#include "ui/PracticeTexts.h"
#include "ui/QtEventLoop.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include <algorithm>

namespace sev {

namespace {
// Shortcut values (Ctrl 0x4000, Shift 0x2000 on the virtual-key code). The
// tempo steps sit on Ctrl+Shift with the keys of the speed steps (Ctrl+F7,
// Ctrl+F8).
constexpr quint16 kMetronomeKey = 0x4000 | 'M';        // Ctrl+M
constexpr quint16 kTempoDownKey = 0x6000 | 0x76;       // Ctrl+Shift+F7
constexpr quint16 kTempoUpKey = 0x6000 | 0x77;         // Ctrl+Shift+F8
constexpr quint16 kCountInRecordKey = 0x4000 | 'R';    // Ctrl+R
constexpr int kTempoStep = 5;
constexpr int kVolumes[] = {25, 50, 75, 100};
} // namespace

MetronomeCommands::MetronomeCommands(MainWindow &window, MetronomeSink *sink)
    : QObject(&window), m_w(window), m_sink(sink)
{
    // Seeds the plan with the initial usul and tempo so plan() is meaningful before applySettings
    // or any setter has run.
    m_plan.usul = m_usul;
    m_plan.tempo = m_tempo;
    // The watch lives in m_modalWatch, so modalChanged keeps being called for as long as this
    // object holds it.
    m_modalWatch = m_w.loop().watchModal([this](bool open) { modalChanged(open); });
}

void MetronomeCommands::buildEntries(QMenu *menu)
{
    CommandMap &c = m_w.commands();
    QMenu *metro = c.addSubMenu(menu, "menu-metronome", QT_TRANSLATE_NOOP("sev::Menu", "Metronom"), -1);
    m_onEntry = c.addEntry(metro, "menu-metronome-on", QT_TRANSLATE_NOOP("sev::Menu", "Metronom"), -1, kMetronomeKey,
                           [this] { toggle(); });
    m_onEntry->setCheckable(true);
    QMenu *usuls = c.addSubMenu(metro, "menu-usul", QT_TRANSLATE_NOOP("sev::Menu", "Usul"), -1);
    for (int i = 0; i < UsulCount; ++i) {
        const std::string_view id = usulTable()[std::size_t(i)].id;
        // Each usul entry is named "menu-usul-" followed by the usul's id from usulTable().
        const QByteArray name = "menu-usul-" + QByteArray(id.data(), qsizetype(id.size()));
        QAction *qa = c.addEntry(usuls, name.constData(), usulDisplayName(i), -1, 0, [this, i] { setUsul(i); });
        qa->setCheckable(true);
        m_usulEntries << qa;
    }
    c.addEntry(metro, "menu-tempo", QT_TRANSLATE_NOOP("sev::Menu", "Tempo..."), -1, 0, [this] { askTempo(); });
    c.addEntry(metro, "menu-tempo-down", QT_TRANSLATE_NOOP("sev::Menu", "Tempo Yavaşlat"), -1, kTempoDownKey,
               [this] { setTempo(m_tempo - kTempoStep); });
    c.addEntry(metro, "menu-tempo-up", QT_TRANSLATE_NOOP("sev::Menu", "Tempo Hızlandır"), -1, kTempoUpKey,
               [this] { setTempo(m_tempo + kTempoStep); });
    QMenu *volume = c.addSubMenu(metro, "menu-metronome-volume", QT_TRANSLATE_NOOP("sev::Menu", "Metronom Sesi"), -1);
    for (int v : kVolumes) {
        const QByteArray name = "menu-metronome-volume-" + QByteArray::number(v);
        QAction *qa = c.addEntry(volume, name.constData(), percentText(v), -1, 0,
                                 [this, v] { setVolume(v); });
        // The volume text is also registered as live text, so it is rebuilt by percentText when
        // the text is refreshed, not only at creation.
        setLiveText(qa, "text", [v] { return percentText(v); });
        qa->setCheckable(true);
        m_volumeEntries << qa;
    }
    QMenu *countIn = c.addSubMenu(metro, "menu-count-in", QT_TRANSLATE_NOOP("sev::Menu", "Sayım Öncesi"), -1);
    for (int n = 0; n <= MaxCountIn; ++n) {
        const QByteArray name = "menu-count-in-" + QByteArray::number(n);
        // The entry is created with an empty text; setLiveText below supplies it.
        QAction *qa = c.addEntry(countIn, name.constData(), QString(), -1, 0, [this, n] { setCountIn(n); });
        //: Cycles of the usul counted before a recording.
        setLiveText(qa, "text", [n] {
            if (n == 0)
                return tr("Yok");
            return n == 1 ? tr("1 Devir") : tr("%1 Devir").arg(n);
        });
        qa->setCheckable(true);
        m_countInEntries << qa;
    }
    metro->addSeparator();
    c.addEntry(metro, "menu-count-in-record", QT_TRANSLATE_NOOP("sev::Menu", "Sayarak Kayda Başla"), -1, kCountInRecordKey,
               [this] { startCountInRecording(); });
    // Every submenu refreshes the check marks just before it opens, so state changed elsewhere
    // shows correctly.
    for (QMenu *m : {metro, usuls, volume, countIn})
        connect(m, &QMenu::aboutToShow, this, [this] { updateEntries(); });
    updateEntries();
}

void MetronomeCommands::updateEntries()
{
    // Returns until buildEntries has run, so setters called before the menu exists touch no
    // actions.
    if (!m_onEntry)
        return;
    m_onEntry->setChecked(m_on);
    for (int i = 0; i < m_usulEntries.size(); ++i)
        m_usulEntries[i]->setChecked(i == m_usul);
    for (int i = 0; i < m_countInEntries.size(); ++i)
        m_countInEntries[i]->setChecked(i == m_countIn);
    for (int i = 0; i < m_volumeEntries.size(); ++i)
        m_volumeEntries[i]->setChecked(kVolumes[i] == m_volume);
}

void MetronomeCommands::applySettings()
{
    const WindowState &s = m_w.ownState();
    const int usul = usulFromDisplayName(s.Usul);
    // A name that is no usul means the default one, and the metronome off.
    m_usul = usul >= 0 ? usul : DefaultUsul;
    m_tempo = isTempo(s.Tempo) ? s.Tempo : DefaultTempo;
    // A count-in outside 0..MaxCountIn falls back to 0.
    m_countIn = s.CountIn >= 0 && s.CountIn <= MaxCountIn ? s.CountIn : 0;
    const bool on = s.Metronome && (usul >= 0 || s.Usul.trimmed().isEmpty());
    // Clearing m_on first makes setOn see an off-to-on change and restart a fresh cycle from now,
    // rather than only resending the plan.
    m_on = false;
    setOn(on);
}

void MetronomeCommands::saveToState()
{
    WindowState &s = m_w.ownState();
    s.Usul = usulDisplayName(m_usul);
    s.Tempo = m_tempo;
    s.Metronome = m_on;
    s.CountIn = m_countIn;
}

void MetronomeCommands::announce()
{
    saveToState();
    updateEntries();
    emit changed();
}

void MetronomeCommands::sendPlan()
{
    m_plan.on = m_on;
    m_plan.usul = m_usul;
    m_plan.tempo = m_tempo;
    m_plan.volume = float(m_volume) / 100.0f;
    if (!m_sink)
        return;
    MetronomePlan plan = m_plan;
    // While holding, only the copy sent out is cut at m_heldAt; m_plan keeps its own end, so
    // releasing the hold restores the strokes after it.
    if (m_holding)
        plan.end = std::min(plan.end, m_heldAt);
    m_sink->setMetronome(plan);
}

void MetronomeCommands::restart(TimePoint start)
{
    // A cycle begun while holding moves on by the time held from now on.
    if (m_holding)
        m_modalAtHold = m_w.loop().modalTime();
    m_plan.start = start;
    sendPlan();
}

TimePoint MetronomeCommands::newCycleSoon()
{
    const TimePoint now = m_w.clock().now();
    if (!m_on)
        return now;
    // Started from a menu, the tune holds until the menu has closed.
    if (m_w.loop().modalOpen() && !m_holding)
        hold();
    restart(now + StartLead);
    // The returned time is now plus StartLead, the same start the sink was just given.
    return m_plan.start;
}

bool MetronomeCommands::tuneRunning() const
{
    const TimedLesson *lesson = m_w.learning().timedLesson();
    return m_w.player().playing() || (lesson && lesson->running());
}

void MetronomeCommands::hold()
{
    m_holding = true;
    m_heldAt = m_w.clock().now();
    m_modalAtHold = m_w.loop().modalTime();
    sendPlan();
}

void MetronomeCommands::modalChanged(bool open)
{
    if (open) {
        // A modal opening while the metronome is off, already holding, or with no playback or
        // running lesson leaves the plan alone.
        if (m_on && !m_holding && tuneRunning())
            hold();
        return;
    }
    if (!m_holding)
        return;
    // Its cycles move on by the held time, as the tune's notes do.
    m_holding = false;
    // For example, a modal time of 2 s at the hold and 5 s at the close moves the cycle start 3 s
    // later.
    m_plan.start += m_w.loop().modalTime() - m_modalAtHold;
    sendPlan();
}

void MetronomeCommands::setOn(bool on)
{
    const bool was = m_on;
    m_on = on;
    // Only an off-to-on change restarts; on-to-on simply resends, and on-to-off sends the plan
    // with on cleared.
    if (on && !was)
        restart(m_w.clock().now() + StartLead); // a new cycle from now
    else
        sendPlan();
    announce();
}

void MetronomeCommands::setUsul(int usul)
{
    // An index that is not a usul is ignored, with no restart and no change signal.
    if (!isUsulIndex(usul))
        return;
    m_usul = usul;
    // A new usul starts its cycle now, not in the middle of the old one's.
    if (m_on)
        restart(m_w.clock().now() + StartLead);
    announce();
}

void MetronomeCommands::setTempo(int tempo)
{
    tempo = std::clamp(tempo, MinTempo, MaxTempo);
    // An unchanged value returns early, so a step past MinTempo or MaxTempo clamps back to the
    // current tempo and neither restarts nor announces.
    if (tempo == m_tempo)
        return;
    m_tempo = tempo;
    if (m_on)
        restart(m_w.clock().now() + StartLead);
    announce();
}

void MetronomeCommands::askTempo()
{
    ModalScope modal;
    const QString text = dialogs().inputBox(&m_w, tr("Tempo"),
                                            tr("Dakikada vuruş (%1–%2):").arg(MinTempo).arg(MaxTempo),
                                            QString::number(m_tempo));
    // An input left empty is treated the same as a cancelled dialog.
    if (text.isEmpty())
        return; // cancelled
    bool ok = false;
    const int t = text.trimmed().toInt(&ok);
    // Text that does not parse, such as "abc", or a number outside the tempo range shows an error
    // and keeps the tempo.
    if (!ok || !isTempo(t)) {
        m_w.showError(tr("Tempo %1 ile %2 arasında olmalı.").arg(MinTempo).arg(MaxTempo));
        return;
    }
    setTempo(t);
}

void MetronomeCommands::setCountIn(int cycles)
{
    // The count-in only affects the next startCountInRecording, so the running cycle is not
    // restarted.
    m_countIn = std::clamp(cycles, 0, MaxCountIn);
    announce();
}

void MetronomeCommands::setVolume(int percent)
{
    m_volume = std::clamp(percent, 0, 100);
    // Only sends the plan and refreshes the checks: the volume is not written to the window state
    // and changed() is not emitted.
    sendPlan();
    updateEntries();
}

MetronomePlan MetronomeCommands::exportPlan() const
{
    MetronomePlan p = m_plan;
    p.on = m_on;
    p.usul = m_usul;
    p.tempo = m_tempo;
    p.volume = float(m_volume) / 100.0f;
    // The export runs from the epoch to the maximum time point, so no hold cuts it and its cycles
    // begin with the tune.
    p.start = TimePoint{};
    p.end = TimePoint::max();
    return p;
}

void MetronomeCommands::startCountInRecording()
{
    m_w.learning().stopLesson();
    // The lesson, playback and any recording are stopped before the count-in begins.
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    // The auto-record handler runs only when the box was unchecked, so an already armed
    // auto-record is not toggled again.
    if (!m_w.ui().autoRecord->isChecked()) {
        m_w.ui().autoRecord->setChecked(true);
        m_w.playback().autoRecordClicked();
    }
    // The count-in needs the metronome: it starts with it.
    if (!m_on) {
        // Sets the switch directly and announces; the cycle is started by the restart below rather
        // than by setOn.
        m_on = true;
        announce();
    }
    // The count-in keeps the metronome's own time, as the recorder's
    // reference does: it does not hold for the menu it was chosen in.
    m_holding = false;
    restart(m_w.clock().now() + StartLead);
    // For example, with a count-in of 2 and a 4 s cycle the reference falls 8 s after the cycle
    // start; with a count-in of 0 it equals the start.
    const TimePoint reference = m_plan.start + m_countIn * cycleLength(m_plan);
    m_w.recorder().armCountIn(reference);
    // The count is captured by value, so the status text stays the same if the count-in setting
    // changes afterwards.
    m_w.setStatusText([n = m_countIn] {
        return n > 0 ? tr("Sayım: %1 devir, sonra kayıt...").arg(n) : tr("Kayıt yapılıyor... DUR");
    });
}

} // namespace sev
