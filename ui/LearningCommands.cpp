#include "ui/LearningCommands.h"

#include "document/NoteList.h"
#include "music/NoteTable.h"
#include "music/Player.h"
#include "settings/VirtualKeys.h"
#include "ui/CommandMap.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/KeyLabels.h"
#include "ui/MainWindow.h"
#include "ui/NoteListView.h"
#include "ui/PadButton.h"
#include "ui/PlaybackCommands.h"
#include "ui/PracticeTexts.h"
#include "ui/QtEventLoop.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>

namespace sev {

namespace {
// Shortcut values (Ctrl 0x4000, Shift 0x2000 on the virtual-key code). The
// metronome's tempo steps sit on Ctrl+Shift with the keys of the speed steps
// (Ctrl+F7, Ctrl+F8); the lessons beside play and stop (Ctrl+F9, Ctrl+F10).
constexpr quint16 kMetronomeKey = 0x4000 | 'M';        // Ctrl+M
constexpr quint16 kTempoDownKey = 0x6000 | 0x76;       // Ctrl+Shift+F7
constexpr quint16 kTempoUpKey = 0x6000 | 0x77;         // Ctrl+Shift+F8
constexpr quint16 kCountInRecordKey = 0x4000 | 'R';    // Ctrl+R
constexpr quint16 kStepLessonKey = 0x6000 | 0x78;      // Ctrl+Shift+F9
constexpr quint16 kTimedLessonKey = 0x6000 | 0x79;     // Ctrl+Shift+F10
constexpr int kTempoStep = 5;
constexpr int kVolumes[] = {25, 50, 75, 100};
constexpr int kSpeedUps[] = {0, 2, 5, 10};

const QString kRecording = QString::fromUtf8("Kayıt yapılıyor... DUR");
const QString kStepTitle = QString::fromUtf8("Adım Adım Öğren");
const QString kTimedTitle = QString::fromUtf8("Birlikte Çal");
} // namespace

LearningCommands::LearningCommands(MainWindow &window, MetronomeSink *metronome)
    : QObject(&window), m_w(window), m_sink(metronome)
{
    // On the pad under the second row of notes, right of the status line:
    // what is set shows while nothing plays. It takes no mouse input.
    m_indicator = new QLabel(m_w.ui().pad);
    m_indicator->setObjectName(QStringLiteral("practiceIndicator"));
    m_indicator->setGeometry(188, 79, 280, 14);
    m_indicator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_indicator->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        QPalette p = m_indicator->palette();
        p.setColor(QPalette::WindowText, QColor(0x30, 0x30, 0x60));
        m_indicator->setPalette(p);
    }
    m_w.notes().addListener(this);
    connect(&m_w.playback(), &PlaybackCommands::practiceChanged, this, [this] { updateIndicator(); });
    m_plan.usul = m_usul;
    m_plan.tempo = m_tempo;
    updateIndicator();
}

LearningCommands::~LearningCommands()
{
    m_w.notes().removeListener(this);
}

// ------------------------------------------------------------------ menu

void LearningCommands::buildEntries(QMenu *menu)
{
    CommandMap &c = m_w.commands();
    QMenu *metro = c.addSubMenu(menu, "menu-metronome", QStringLiteral("Metronom"), -1);
    m_onEntry = c.addEntry(metro, "menu-metronome-on", QStringLiteral("Metronom"), -1, kMetronomeKey,
                           [this] { toggleMetronome(); });
    m_onEntry->setCheckable(true);
    QMenu *usuls = c.addSubMenu(metro, "menu-usul", QStringLiteral("Usul"), -1);
    for (int i = 0; i < UsulCount; ++i) {
        const QByteArray name = "menu-usul-" + QByteArray(usulTable()[std::size_t(i)].id.data(),
                                                         qsizetype(usulTable()[std::size_t(i)].id.size()));
        QAction *qa = c.addEntry(usuls, name.constData(), usulDisplayName(i), -1, 0, [this, i] { setUsul(i); });
        qa->setCheckable(true);
        m_usulEntries << qa;
    }
    c.addEntry(metro, "menu-tempo", QStringLiteral("Tempo..."), -1, 0, [this] { askTempo(); });
    c.addEntry(metro, "menu-tempo-down", QString::fromUtf8("Tempo Yavaşlat"), -1, kTempoDownKey,
               [this] { setTempo(m_tempo - kTempoStep); });
    c.addEntry(metro, "menu-tempo-up", QString::fromUtf8("Tempo Hızlandır"), -1, kTempoUpKey,
               [this] { setTempo(m_tempo + kTempoStep); });
    QMenu *volume = c.addSubMenu(metro, "menu-metronome-volume", QStringLiteral("Metronom Sesi"), -1);
    for (int v : kVolumes) {
        const QByteArray name = "menu-metronome-volume-" + QByteArray::number(v);
        QAction *qa = c.addEntry(volume, name.constData(), QStringLiteral("%") + QString::number(v), -1, 0,
                                 [this, v] { setVolume(v); });
        qa->setCheckable(true);
        m_volumeEntries << qa;
    }
    QMenu *countIn = c.addSubMenu(metro, "menu-count-in", QString::fromUtf8("Sayım Öncesi"), -1);
    for (int n = 0; n <= MaxCountIn; ++n) {
        const QByteArray name = "menu-count-in-" + QByteArray::number(n);
        const QString caption = n == 0 ? QStringLiteral("Yok") : QString::number(n) + QStringLiteral(" Devir");
        QAction *qa = c.addEntry(countIn, name.constData(), caption, -1, 0, [this, n] { setCountIn(n); });
        qa->setCheckable(true);
        m_countInEntries << qa;
    }
    metro->addSeparator();
    c.addEntry(metro, "menu-count-in-record", QString::fromUtf8("Sayarak Kayda Başla"), -1, kCountInRecordKey,
               [this] { startCountInRecording(); });

    QMenu *learn = c.addSubMenu(menu, "menu-learn", QString::fromUtf8("Öğren"), -1);
    c.addEntry(learn, "menu-learn-step", kStepTitle, -1, kStepLessonKey, [this] { startStepLesson(); });
    c.addEntry(learn, "menu-learn-timed", kTimedTitle, -1, kTimedLessonKey, [this] { startTimedLesson(); });
    c.addEntry(learn, "menu-learn-stop", QString::fromUtf8("Öğrenmeyi Bitir"), -1, 0, [this] { stopLesson(); });
    learn->addSeparator();
    m_playAlongEntry = c.addEntry(learn, "menu-learn-play-along", QString::fromUtf8("Birlikte Çalarken Notaları Çal"),
                                  -1, 0, [this] { setPlayAlong(!m_playAlong); });
    m_playAlongEntry->setCheckable(true);
    QMenu *speedUp = c.addSubMenu(learn, "menu-loop-speed-up", QString::fromUtf8("Döngüde Hızlan"), -1);
    for (int v : kSpeedUps) {
        const QByteArray name = "menu-loop-speed-up-" + QByteArray::number(v);
        const QString caption = v == 0 ? QStringLiteral("Yok") : QStringLiteral("Her Turda %") + QString::number(v);
        QAction *qa = c.addEntry(speedUp, name.constData(), caption, -1, 0, [this, v] { setLoopSpeedUp(v); });
        qa->setCheckable(true);
        m_speedUpEntries << qa;
    }
    for (QMenu *m : {metro, usuls, volume, countIn, learn, speedUp})
        connect(m, &QMenu::aboutToShow, this, [this] { updateEntries(); });
    updateEntries();
}

void LearningCommands::updateEntries()
{
    if (!m_onEntry)
        return;
    m_onEntry->setChecked(m_on);
    for (int i = 0; i < m_usulEntries.size(); ++i)
        m_usulEntries[i]->setChecked(i == m_usul);
    for (int i = 0; i < m_countInEntries.size(); ++i)
        m_countInEntries[i]->setChecked(i == m_countIn);
    for (int i = 0; i < m_volumeEntries.size(); ++i)
        m_volumeEntries[i]->setChecked(kVolumes[i] == m_volume);
    for (int i = 0; i < m_speedUpEntries.size(); ++i)
        m_speedUpEntries[i]->setChecked(kSpeedUps[i] == m_speedUp);
    m_playAlongEntry->setChecked(m_playAlong);
}

// ------------------------------------------------------------- metronome

void LearningCommands::applySettings()
{
    const WindowState &s = m_w.ownState();
    const int usul = usulFromDisplayName(s.Usul);
    // A name that is no usul means the default one, and the metronome off.
    m_usul = usul >= 0 ? usul : DefaultUsul;
    m_tempo = isTempo(s.Tempo) ? s.Tempo : DefaultTempo;
    m_countIn = s.CountIn >= 0 && s.CountIn <= MaxCountIn ? s.CountIn : 0;
    const bool on = s.Metronome && (usul >= 0 || s.Usul.trimmed().isEmpty());
    m_on = false;
    setMetronomeOn(on);
    saveToState();
    updateEntries();
    updateIndicator();
}

void LearningCommands::saveToState()
{
    WindowState &s = m_w.ownState();
    s.Usul = usulDisplayName(m_usul);
    s.Tempo = m_tempo;
    s.Metronome = m_on;
    s.CountIn = m_countIn;
}

void LearningCommands::sendPlan()
{
    m_plan.on = m_on;
    m_plan.usul = m_usul;
    m_plan.tempo = m_tempo;
    m_plan.volume = float(m_volume) / 100.0f;
    if (m_sink)
        m_sink->setMetronome(m_plan);
}

void LearningCommands::restartMetronome(TimePoint start)
{
    m_plan.start = start;
    sendPlan();
}

void LearningCommands::setMetronomeOn(bool on)
{
    const bool was = m_on;
    m_on = on;
    if (on && !was)
        restartMetronome(m_w.clock().now() + StartLead); // a new cycle from now
    else
        sendPlan();
    saveToState();
    updateEntries();
    updateIndicator();
}

void LearningCommands::setUsul(int usul)
{
    if (!isUsulIndex(usul))
        return;
    m_usul = usul;
    // A new usul starts its cycle now, not in the middle of the old one's.
    if (m_on)
        restartMetronome(m_w.clock().now() + StartLead);
    saveToState();
    updateEntries();
    updateIndicator();
}

void LearningCommands::setTempo(int tempo)
{
    tempo = std::clamp(tempo, MinTempo, MaxTempo);
    if (tempo == m_tempo)
        return;
    m_tempo = tempo;
    if (m_on)
        restartMetronome(m_w.clock().now() + StartLead);
    saveToState();
    updateIndicator();
}

void LearningCommands::askTempo()
{
    ModalScope modal;
    const QString text = dialogs().inputBox(&m_w, QStringLiteral("Tempo"),
                                            QString::fromUtf8("Dakikada vuruş (%1–%2):").arg(MinTempo).arg(MaxTempo),
                                            QString::number(m_tempo));
    bool ok = false;
    const int t = text.trimmed().toInt(&ok);
    if (text.isEmpty())
        return; // cancelled
    if (!ok || !isTempo(t)) {
        m_w.showError(QString::fromUtf8("Tempo %1 ile %2 arasında olmalı.").arg(MinTempo).arg(MaxTempo));
        return;
    }
    setTempo(t);
}

void LearningCommands::setCountIn(int cycles)
{
    m_countIn = std::clamp(cycles, 0, MaxCountIn);
    saveToState();
    updateEntries();
}

void LearningCommands::setVolume(int percent)
{
    m_volume = std::clamp(percent, 0, 100);
    sendPlan();
    updateEntries();
}

void LearningCommands::setLoopSpeedUp(int points)
{
    m_w.player().setLoopSpeedUp(points);
    m_speedUp = m_w.player().loopSpeedUp();
    updateEntries();
    updateIndicator();
}

void LearningCommands::setPlayAlong(bool on)
{
    m_playAlong = on;
    updateEntries();
}

MetronomePlan LearningCommands::exportPlan() const
{
    MetronomePlan p = m_plan;
    p.on = m_on;
    p.usul = m_usul;
    p.tempo = m_tempo;
    p.volume = float(m_volume) / 100.0f;
    p.start = TimePoint{};
    p.end = TimePoint::max();
    return p;
}

// -------------------------------------------------------- on the cycle

bool LearningCommands::beforePlayback()
{
    if (lessonRunning())
        return false;
    if (m_on) {
        // The tune starts with a new cycle: its first note on the cycle's düm.
        const TimePoint start = m_w.clock().now() + StartLead;
        restartMetronome(start);
        m_w.player().setStartAt(start);
    }
    return true;
}

void LearningCommands::startCountInRecording()
{
    stopLesson();
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    if (!m_w.ui().autoRecord->isChecked()) {
        m_w.ui().autoRecord->setChecked(true);
        m_w.playback().autoRecordClicked();
    }
    // The count-in needs the metronome: it starts with it.
    if (!m_on) {
        m_on = true;
        saveToState();
        updateEntries();
        updateIndicator();
    }
    const TimePoint start = m_w.clock().now() + StartLead;
    restartMetronome(start);
    const TimePoint reference = start + m_countIn * cycleLength(m_plan);
    m_w.recorder().armCountIn(reference);
    m_w.setStatusText(m_countIn > 0 ? QString::fromUtf8("Sayım: %1 devir, sonra kayıt...").arg(m_countIn) : kRecording);
}

// ---------------------------------------------------------------- lessons

std::optional<std::vector<LessonNote>> LearningCommands::lessonPassage()
{
    NoteList &notes = m_w.notes();
    if (notes.count() == 0) {
        m_w.showError(QString::fromUtf8("Listede Hiçbir Nota Bulunamadı..."), true);
        return std::nullopt;
    }
    // The loop's marks when there are any, else from the selected line on.
    qsizetype first = m_w.ui().noteListView->selectedIndex();
    qsizetype last = -1;
    if (notes.marks().any()) {
        first = notes.marks().start;
        last = notes.marks().end;
    }
    std::vector<LessonNote> lesson = lessonNotes(notes.noteLines(), first, last);
    if (lesson.empty()) {
        m_w.showError(QString::fromUtf8("Listede Hiçbir Nota Bulunamadı..."), true);
        return std::nullopt;
    }
    return lesson;
}

void LearningCommands::startStepLesson()
{
    stopLesson();
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    const std::optional<std::vector<LessonNote>> notes = lessonPassage();
    if (!notes)
        return;
    const TimePoint now = m_w.clock().now();
    if (m_on)
        restartMetronome(now + StartLead);
    m_step = std::make_unique<StepLesson>(*notes, now);
    light(*m_step->next());
    m_w.setStatusText(kStepTitle + QStringLiteral(": ") + noteWithKey(m_step->next()->code));
    updateIndicator();
}

void LearningCommands::startTimedLesson()
{
    stopLesson();
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    const std::optional<std::vector<LessonNote>> notes = lessonPassage();
    if (!notes)
        return;
    const TimePoint now = m_w.clock().now();
    TimePoint start = now + ReadyTime;
    if (m_on) {
        // Counted in by at least one cycle, the tune starts on a düm.
        restartMetronome(now + StartLead);
        start = m_plan.start + std::max(1, m_countIn) * cycleLength(m_plan);
    }
    TimedLessonHost &host = *this;
    m_timed = std::make_unique<TimedLesson>(m_w.loop(), m_w.clock(), host, m_playAlong ? &m_w.sound() : nullptr);
    m_w.setStatusText(kTimedTitle + QString::fromUtf8(": hazır ol..."));
    m_timed->start(*notes, m_w.player().speed(), start);
    updateIndicator();
}

void LearningCommands::stopLesson()
{
    if (m_step) {
        m_step->stop(m_w.clock().now());
        stepFinished();
    } else if (m_timed && m_timed->running()) {
        m_timed->stop(); // reports through lessonEnded
    }
}

bool LearningCommands::takePress(int code, PadButton *button, TimePoint cause)
{
    if (!lessonRunning())
        return false;
    m_w.playback().resetButtonStyles();
    button->setTextStyle(PadButton::TextStyle::Raised);
    m_w.sound().playNoteSound(code, cause); // a wrong note sounds too
    if (m_step) {
        switch (m_step->press(code, cause)) {
        case StepLesson::Press::Right:
            unlight();
            if (m_step->finished()) {
                stepFinished();
            } else {
                light(*m_step->next());
                m_w.setStatusText(kStepTitle + QStringLiteral(": ") + noteWithKey(m_step->next()->code));
            }
            break;
        case StepLesson::Press::Wrong:
            m_w.setStatusText(QString::fromUtf8("Yanlış: %1 · sıradaki %2")
                                  .arg(noteTable()[std::size_t(code)].caption, noteWithKey(m_step->next()->code)));
            break;
        case StepLesson::Press::Finished:
            break;
        }
        return true;
    }
    const TimedLesson::Result r = m_timed->press(code, cause);
    if (r.kind == TimedLesson::Result::Hit)
        m_w.setStatusText(offsetText(r.offsetMs));
    else if (r.kind == TimedLesson::Result::Wrong)
        m_w.setStatusText(QString::fromUtf8("Yanlış nota"));
    return true;
}

void LearningCommands::stepFinished()
{
    unlight();
    const StepLesson::Summary s = m_step->summary();
    m_step.reset();
    const QString text = stepSummaryText(s);
    m_w.setStatusText(text);
    updateIndicator();
    showSummary(kStepTitle, text);
}

void LearningCommands::showNext(qsizetype, const LessonNote &note)
{
    unlight();
    light(note);
}

void LearningCommands::lessonEnded()
{
    unlight();
    const QString text = timedSummaryText(m_timed->summary());
    m_w.setStatusText(text);
    updateIndicator();
    showSummary(kTimedTitle, text);
}

void LearningCommands::showSummary(const QString &title, const QString &text)
{
    ModalScope modal;
    dialogs().messageBox(&m_w, text, title, MsgButtons::Ok, MsgIcon::Information);
}

QString LearningCommands::noteWithKey(int code) const
{
    const Action *a = m_w.noteAction(code);
    const QString key = a && a->shortcut() ? shortcutText(a->shortcut(), keyLabels()) : QString();
    const QString caption = a ? a->caption() : noteTable()[std::size_t(code)].caption;
    return key.isEmpty() ? caption : caption + QStringLiteral(" (") + key + QLatin1Char(')');
}

void LearningCommands::light(const LessonNote &note)
{
    unlight();
    PadButton *b = m_w.ui().noteButtons[std::size_t(note.code)];
    m_lit = note.code;
    m_litWasColour = b->faceColor();
    m_litWasText = b->text();
    b->setFaceColor(LitColour);
    const Action *a = m_w.noteAction(note.code);
    if (a && a->shortcut())
        b->setText(m_litWasText + QLatin1Char('\n') + shortcutText(a->shortcut(), keyLabels()));
    // The list follows the lesson.
    m_w.ui().noteListView->setSelectedIndex(int(note.line));
}

void LearningCommands::unlight()
{
    if (m_lit < 0)
        return;
    PadButton *b = m_w.ui().noteButtons[std::size_t(m_lit)];
    b->setFaceColor(m_litWasColour);
    b->setText(m_litWasText);
    m_lit = -1;
}

// ------------------------------------------------------------ what is set

void LearningCommands::updateIndicator()
{
    PracticeState s;
    s.speed = m_w.player().speed();
    s.loop = m_w.playback().loopOn();
    s.loopFirst = m_w.notes().marks().start;
    s.loopLast = m_w.notes().marks().end;
    s.loopSpeedUp = m_speedUp;
    s.metronome = m_on;
    s.usul = m_usul;
    s.tempo = m_tempo;
    m_indicator->setText(practiceStateText(s));
}

} // namespace sev
