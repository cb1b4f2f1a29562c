#include "ui/LearningCommands.h"

#include "document/NoteList.h"
#include "music/NoteTable.h"
#include "music/Player.h"
#include "settings/VirtualKeys.h"
#include "ui/CommandMap.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/KeyLabels.h"
#include "ui/Language.h"
#include "ui/MetronomeCommands.h"
#include "ui/MainWindow.h"
#include "ui/NoteListView.h"
#include "ui/PadButton.h"
#include "ui/PlaybackCommands.h"
#include "ui/PracticeTexts.h"
#include "ui/QtEventLoop.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace sev {

namespace {
// Shortcut values (Ctrl 0x4000, Shift 0x2000 on the virtual-key code): the
// lessons beside play and stop (Ctrl+F9, Ctrl+F10).
constexpr quint16 kStepLessonKey = 0x6000 | 0x78;      // Ctrl+Shift+F9
constexpr quint16 kTimedLessonKey = 0x6000 | 0x79;     // Ctrl+Shift+F10
constexpr int kSpeedUps[] = {0, 2, 5, 10};

// The lessons' names, in the menu and over their summaries.
const char *const kStepTitle = QT_TRANSLATE_NOOP("sev::Menu", "Adım Adım Öğren");
const char *const kTimedTitle = QT_TRANSLATE_NOOP("sev::Menu", "Birlikte Çal");
} // namespace

LearningCommands::LearningCommands(MainWindow &window, MetronomeSink *metronome)
    : QObject(&window), m_w(window), m_metronome(new MetronomeCommands(window, metronome))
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
    connect(m_metronome, &MetronomeCommands::changed, this, [this] { updateIndicator(); });
    updateIndicator();
}

LearningCommands::~LearningCommands()
{
    m_w.notes().removeListener(this);
    // It asks after the lessons (whether a tune runs) when a menu opens.
    delete m_metronome;
}

// ------------------------------------------------------------------ menu

void LearningCommands::buildEntries(QMenu *menu)
{
    m_metronome->buildEntries(menu);
    CommandMap &c = m_w.commands();
    QMenu *learn = c.addSubMenu(menu, "menu-learn", QT_TRANSLATE_NOOP("sev::Menu", "Öğren"), -1);
    c.addEntry(learn, "menu-learn-step", kStepTitle, -1, kStepLessonKey, [this] { startStepLesson(); });
    c.addEntry(learn, "menu-learn-timed", kTimedTitle, -1, kTimedLessonKey, [this] { startTimedLesson(); });
    c.addEntry(learn, "menu-learn-stop", QT_TRANSLATE_NOOP("sev::Menu", "Öğrenmeyi Bitir"), -1, 0, [this] { stopLesson(); });
    learn->addSeparator();
    QMenu *playAlong = c.addSubMenu(learn, "menu-learn-play-along", QT_TRANSLATE_NOOP("sev::Menu", "Birlikte Çalarken Notalar"), -1);
    const struct {
        const char *name;
        const char *caption;
        PlayAlong value;
    } playAlongs[] = {
        {"menu-learn-play-along-normal", QT_TRANSLATE_NOOP("sev::Menu", "Normal"), PlayAlong::Normal},
        {"menu-learn-play-along-quiet", QT_TRANSLATE_NOOP("sev::Menu", "Kısık"), PlayAlong::Quiet},
        {"menu-learn-play-along-silent", QT_TRANSLATE_NOOP("sev::Menu", "Sessiz"), PlayAlong::Silent},
    };
    for (const auto &p : playAlongs) {
        const PlayAlong value = p.value;
        QAction *qa = c.addEntry(playAlong, p.name, p.caption, -1, 0, [this, value] { setPlayAlong(value); });
        qa->setCheckable(true);
        m_playAlongEntries << qa;
    }
    QMenu *speedUp = c.addSubMenu(learn, "menu-loop-speed-up", QT_TRANSLATE_NOOP("sev::Menu", "Döngüde Hızlan"), -1);
    for (int v : kSpeedUps) {
        const QByteArray name = "menu-loop-speed-up-" + QByteArray::number(v);
        QAction *qa = c.addEntry(speedUp, name.constData(), QString(), -1, 0, [this, v] { setLoopSpeedUp(v); });
        setLiveText(qa, "text", [v] { return v == 0 ? tr("Yok") : tr("Her Turda %1").arg(percentText(v)); });
        qa->setCheckable(true);
        m_speedUpEntries << qa;
    }
    for (QMenu *m : {learn, playAlong, speedUp})
        connect(m, &QMenu::aboutToShow, this, [this] { updateEntries(); });
    updateEntries();
}

void LearningCommands::updateEntries()
{
    for (int i = 0; i < m_speedUpEntries.size(); ++i)
        m_speedUpEntries[i]->setChecked(kSpeedUps[i] == m_speedUp);
    for (int i = 0; i < m_playAlongEntries.size(); ++i)
        m_playAlongEntries[i]->setChecked(PlayAlong(i) == m_playAlong);
}

// ------------------------------------------------------------- settings

void LearningCommands::applySettings()
{
    m_metronome->applySettings();
    updateEntries();
    updateIndicator();
}

void LearningCommands::setLoopSpeedUp(int points)
{
    m_w.player().setLoopSpeedUp(points);
    m_speedUp = m_w.player().loopSpeedUp();
    updateEntries();
    updateIndicator();
}

void LearningCommands::setPlayAlong(PlayAlong playAlong)
{
    m_playAlong = playAlong;
    updateEntries();
}

// -------------------------------------------------------- on the cycle

bool LearningCommands::beforePlayback()
{
    if (lessonRunning())
        return false;
    // The tune starts with a new cycle: its first note on the cycle's düm.
    if (m_metronome->on())
        m_w.player().setStartAt(m_metronome->newCycleSoon());
    return true;
}

// ---------------------------------------------------------------- lessons

std::optional<std::vector<LessonNote>> LearningCommands::lessonPassage()
{
    NoteList &notes = m_w.notes();
    if (notes.count() == 0) {
        m_w.showError(tr("Listede Hiçbir Nota Bulunamadı..."), true);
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
        m_w.showError(tr("Listede Hiçbir Nota Bulunamadı..."), true);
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
    m_metronome->newCycleSoon();
    m_step = std::make_unique<StepLesson>(*notes, now);
    light(*m_step->next());
    showNextStep();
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
    TimePoint start = m_w.clock().now() + ReadyTime;
    if (m_metronome->on()) {
        // Counted in by at least one cycle, the tune starts on a düm.
        const TimePoint cycle = m_metronome->newCycleSoon();
        start = cycle + std::max(1, m_metronome->countIn()) * cycleLength(m_metronome->plan());
    }
    TimedLessonHost &host = *this;
    m_timed = std::make_unique<TimedLesson>(m_w.loop(), m_w.clock(), host,
                                            m_playAlong == PlayAlong::Silent ? nullptr : &m_w.sound(),
                                            m_playAlong == PlayAlong::Quiet ? QuietGain : 1.0f);
    m_w.setStatusText([] { return tr("Birlikte Çal: hazır ol..."); });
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
                showNextStep();
            }
            break;
        case StepLesson::Press::Wrong:
        {
            const int next = m_step->next()->code;
            m_w.setStatusText([this, code, next] {
                const QString pressed = noteTable()[std::size_t(code)].caption;
                return tr("Yanlış: %1 · sıradaki %2").arg(pressed, noteWithKey(next));
            });
        }
            break;
        case StepLesson::Press::Finished:
            break;
        }
        return true;
    }
    const TimedLesson::Result r = m_timed->press(code, cause);
    if (r.kind == TimedLesson::Result::Hit)
        m_w.setStatusText([ms = r.offsetMs] { return offsetText(ms); });
    else if (r.kind == TimedLesson::Result::Wrong)
        m_w.setStatusText([] { return tr("Yanlış nota"); });
    return true;
}

void LearningCommands::stepFinished()
{
    unlight();
    const StepLesson::Summary s = m_step->summary();
    m_step.reset();
    m_w.setStatusText([s] { return stepSummaryText(s); });
    updateIndicator();
    showSummary(menuText(kStepTitle), stepSummaryText(s));
}

void LearningCommands::showNext(qsizetype, const LessonNote &note)
{
    unlight();
    light(note);
}

void LearningCommands::lessonEnded()
{
    unlight();
    const TimedLesson::Summary s = m_timed->summary();
    m_w.setStatusText([s] { return timedSummaryText(s); });
    updateIndicator();
    showSummary(menuText(kTimedTitle), timedSummaryText(s));
}

void LearningCommands::showSummary(const QString &title, const QString &text)
{
    ModalScope modal;
    dialogs().messageBox(&m_w, text, title, MsgButtons::Ok, MsgIcon::Information);
}

void LearningCommands::showNextStep()
{
    const int code = m_step->next()->code;
    m_w.setStatusText([this, code] { return tr("Adım Adım Öğren: %1").arg(noteWithKey(code)); });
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
    s.metronome = m_metronome->on();
    s.usul = m_metronome->usul();
    s.tempo = m_metronome->tempo();
    setLiveText(m_indicator, "text", [s] { return practiceStateText(s); });
}

} // namespace sev
