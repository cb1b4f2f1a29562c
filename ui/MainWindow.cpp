#include "ui/MainWindow.h"
#include "ui/StatusLine.h"

#include "base/Version.h"
#include "document/EditHistory.h"
#include "document/Exports.h"
#include "document/NoteList.h"
#include "music/NoteTable.h"
#include "music/Tuning.h"
#include "shell/Maker.h"
#include "ui/ChangePanel.h"
#include "ui/ColorConv.h"
#include "ui/Dialogs.h"
#include "ui/DocumentCommands.h"
#include "ui/ErrorHandler.h"
#include "ui/Fonts.h"
#include "ui/KeyLabels.h"
#include "ui/LearningCommands.h"
#include "ui/NoteListModel.h"
#include "ui/NoteListView.h"
#include "ui/PadDrag.h"
#include "ui/PlaybackCommands.h"
#include "ui/SoundStatus.h"
#include "ui/QtEventLoop.h"
#include "ui/ToolStrip.h"
#include "ui/ViewCommands.h"
#include "ui/ViewScale.h"
#include "ui/WindowFrame.h"
#include "ui/WindowMenu.h"
#include "ui/WorkKeeper.h"
#include "settings/VirtualKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

namespace sev {

MainWindow::MainWindow(const Options &options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_sound(options.sound),
      m_metronome(options.metronome),
      m_ownClock(options.clock ? nullptr : std::make_unique<SystemClock>()),
      m_ownLoop(options.loop ? nullptr : std::make_unique<QtEventLoop>(this)),
      m_clock(options.clock ? options.clock : m_ownClock.get()),
      m_loop(options.loop ? options.loop : m_ownLoop.get()),
      m_notes(std::make_unique<NoteList>()),
      m_history(std::make_unique<EditHistory>(*m_notes)),
      m_recorder(m_state, *m_loop, *m_clock),
      m_player(m_state, *m_loop, *m_clock, *m_sound),
      m_cause(*m_clock),
      m_arguments(options.arguments)
{
    setObjectName(QStringLiteral("mainWindow"));
    m_window.ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    buildWindow();
    m_work = std::make_unique<WorkKeeper>(
        *m_notes, *m_history, options.journalFolder,
        WorkKeeper::Hooks{this, [this] { m_document->saveList(); },
                          [this](qsizetype row) {
                              // Restored work: the count and the selection as they were.
                              recountLabel();
                              m_ui.noteListView->setSelectedIndex(int(row));
                          },
                          [this](const QString &text) { setStatusText(text); }});
    m_colours = std::make_unique<WindowColours>(ColouredWidgets{
        this, m_ui.changePanel, m_ui.messagePanel, m_ui.pad, m_ui.noteListView,
        [this] { return allPadButtons(); }});
    m_keys = new KeyDispatcher(*this, *m_clock, *m_commands, m_cause, [this] { endPadDrag(); });
    qApp->installEventFilter(m_keys);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        const bool active = s == Qt::ApplicationActive;
        if (!m_padDrag->applicationStateChanged(active) && !active)
            appDeactivated();
    });
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(m_keys);
    // The model and the learning commands listen to the note list, which
    // goes before the widgets do.
    delete m_listModel;
    delete m_learning;
}

void MainWindow::guarded(const std::function<void()> &command)
{
    runCommand(this, command);
}

bool MainWindow::runGuarded(const std::function<void()> &command)
{
    return runCommand(this, command);
}

void MainWindow::buildWindow()
{
    setWindowTitle(QStringLiteral("Sevrinto v") + QLatin1String(ShortVersion) + QStringLiteral(" - ") +
                   maker::webAddress());
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setBackground(this, clBtnFace);
    setAttribute(Qt::WA_QuitOnClose, true);

    // One-pixel border in the window's own colour around the client area.
    m_ui.toolBarFrame = new QWidget(this);
    m_ui.toolBarFrame->setObjectName(QStringLiteral("toolBarFrame"));
    m_ui.toolBarFrame->setGeometry(1, 1, 476, 29);
    setBackground(m_ui.toolBarFrame, clBtnFace);

    m_ui.pad = new QWidget(this);
    m_ui.pad->setObjectName(QStringLiteral("pad"));
    m_ui.pad->setGeometry(1, 30, 476, 342);
    setBackground(m_ui.pad, clSilver);
    m_ui.pad->setMouseTracking(false);
    m_padDrag = new PadDrag(*this, *m_ui.pad);
    connect(m_padDrag, &PadDrag::doubleClicked, this, [this] { guarded([this] { toggleListPane(); }); });

    buildPad();
    m_ui.changePanel = new ChangePanel(this);
    m_commands = new CommandMap(this);
    buildNoteActions();
    addWindowCommands(*m_commands);
    m_frame = std::make_unique<WindowFrame>(*this, [this] {
        // Keep the list pane's controls inside the shrunken panel geometry.
        m_ui.toolBarFrame->setGeometry(1, 1, width() - 2, m_ui.toolBarFrame->height());
        m_ui.pad->setGeometry(1, m_ui.toolBarFrame->geometry().bottom() + 1, width() - 2,
                              height() - m_ui.toolBarFrame->geometry().bottom() - 2);
    });
    m_playback = new PlaybackCommands(*this);
    m_document = new DocumentCommands(*this);
    m_view = new ViewCommands(*this);
    m_learning = new LearningCommands(*this, m_metronome);
    buildToolBar();
    buildWindowMenu(*this);
    wireWindowCommands();

    m_ui.messagePanel = new QFrame(this);
    m_ui.messagePanel->setObjectName(QStringLiteral("messagePanel"));
    m_ui.messagePanel->setGeometry(360, 208, 49, 17);
    setBackground(m_ui.messagePanel, clBtnFace);
    m_ui.messagePanel->hide();

    // Design client size; the creation step sets the outer size.
    setFixedSize(478, 373);
}

void MainWindow::buildPad()
{
    const auto &table = noteTable();
    static const int lefts[14] = {7, 53, 99, 145, 191, 237, 284, 330, 376, 422, 284, 330, 376, 422};
    for (int i = 0; i < NoteCount; ++i) {
        auto *b = new PadButton(table[i].caption, m_ui.pad);
        b->setObjectName(QStringLiteral("noteButton%1").arg(i));
        b->setGeometry(lefts[i], i < 10 ? 8 : 49, 46, 38);
        b->setFaceColor(kPadFaceColor);
        b->setHotTrack(true);
        b->setTextColor(10841658);
        b->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
        b->setLightTextStyle(true);
        b->setFocusPolicy(Qt::StrongFocus);
        // An instrument sounds when the button goes down, not when it is let go.
        connect(b, &QPushButton::pressed, this, [this, i] {
            guarded([this, i] { m_noteActions[i]->execute(); });
        });
        connect(b, &PadButton::mouseEntered, this, [this, i] { noteMouseEnter(i); });
        connect(b, &PadButton::mouseLeft, this, [this, i] { noteMouseLeave(i); });
        m_ui.noteButtons[i] = b;
    }

    m_ui.autoRecord = new QCheckBox(m_ui.pad);
    setLiveText(m_ui.autoRecord, "text", [] { return tr("&Otomatik Kayıt Yap"); });
    m_ui.autoRecord->setObjectName(QStringLiteral("autoRecord"));
    m_ui.autoRecord->setGeometry(10, 53, 135, 17);
    m_ui.autoRecord->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));

    m_ui.statusButton = new StatusLine(m_ui.pad);
    //: The status line's caption before anything has happened.
    setStatusText([] { return tr("Durum :"); });
    m_ui.statusButton->setObjectName(QStringLiteral("statusButton"));
    // As wide as the pad's free row allows (to the second row of notes): the
    // longer status texts, in either language, show whole.
    m_ui.statusButton->setGeometry(10, 76, 270, 20);
    m_ui.statusButton->setFlat(true);
    m_ui.statusButton->setFont(pixelFont(QStringLiteral("Arial"), 11, true));
    m_ui.statusButton->setFocusPolicy(Qt::NoFocus);
    m_ui.statusButton->setStyleSheet(QStringLiteral(
        "QPushButton#statusButton { color: #FFFF00; text-align: left; padding-left: 3px; border: none; background: transparent; }"
        "QPushButton#statusButton:hover { border: 1px solid #808080; }"));

    // In the free corner between the recording switch and the second row of
    // notes, right-aligned against them: it covers no control, shows at the
    // start height, and takes no mouse input (the bare pad's clicks and hints
    // stay the pad's).
    m_ui.soundIndicator = new QLabel(m_ui.pad);
    m_ui.soundIndicator->setObjectName(QStringLiteral("soundIndicator"));
    setSoundIndicator([] { return soundIndicatorText(nullptr); });
    m_ui.soundIndicator->setGeometry(150, 56, 130, 14);
    m_ui.soundIndicator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ui.soundIndicator->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    m_ui.soundIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        QPalette p = m_ui.soundIndicator->palette();
        p.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
        m_ui.soundIndicator->setPalette(p);
    }


    m_ui.padDivider = new QFrame(m_ui.pad);
    m_ui.padDivider->setObjectName(QStringLiteral("padDivider"));
    m_ui.padDivider->setGeometry(7, 115, 461, 3);
    m_ui.padDivider->setFrameShape(QFrame::HLine);
    m_ui.padDivider->setFrameShadow(QFrame::Raised);

    m_ui.noteListView = new NoteListView(m_ui.pad);
    m_listModel = new NoteListModel(*m_notes, this);
    m_ui.noteListView->setModel(m_listModel);
    m_ui.noteListView->setObjectName(QStringLiteral("noteListView"));
    m_ui.noteListView->setGeometry(7, 124, 461, 181);
    m_ui.noteListView->setBackgroundColor(toQColor(13154717));
    m_ui.noteListView->setTextColor(toQColor(clWindowText));

    m_ui.noteCountLabel = new QLabel(m_ui.pad);
    m_ui.noteCountLabel->setObjectName(QStringLiteral("noteCountLabel"));
    // Before the first count the caption alone, as the window always showed it.
    setLiveText(m_ui.noteCountLabel, "text", [] { return tr("Toplam nota Sayısı :"); });
    // Sized to its text in either language; runs after the text is set again.
    onLanguageChange(m_ui.noteCountLabel, [this] { m_ui.noteCountLabel->adjustSize(); });
    m_ui.noteCountLabel->move(8, 317);
    m_ui.noteCountLabel->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    {
        QPalette p = m_ui.noteCountLabel->palette();
        p.setColor(QPalette::WindowText, toQColor(64));
        m_ui.noteCountLabel->setPalette(p);
    }
    m_ui.noteCountLabel->adjustSize();
}

void MainWindow::buildNoteActions()
{
    // The fourteen note actions come first: with a shared key the lower code wins.
    for (const auto &n : noteTable()) {
        Action *a = m_commands->add(n.actionName, n.caption, "", n.defaultShortcut);
        a->setTag(n.tag);
        a->setOncePerPress(true);
        const int code = n.code;
        a->setHandler([this, a, code] { m_playback->pressNote(a, m_ui.noteButtons[code]); });
        connect(a, &Action::changed, this, [this, a, code] {
            m_ui.noteButtons[code]->setText(a->caption());
            m_ui.noteButtons[code]->setEnabled(a->isEnabled());
        });
        m_noteActions[code] = a;
    }
}

void MainWindow::buildToolBar()
{
    m_ui.toolBar = new ToolStrip(m_ui.toolBarFrame);
    m_ui.toolBar->setObjectName(QStringLiteral("toolBar"));
    m_ui.toolBar->setGeometry(11, 0, 461, 22);
    {
        QPalette p = m_ui.toolBar->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        m_ui.toolBar->setPalette(p);
    }

    auto button = [this](const char *name, const char *caption, int image, std::function<void()> run) {
        auto *b = new QToolButton(m_ui.toolBar);
        b->setObjectName(QString::fromLatin1(name));
        setLiveText(b, "text", [caption] { return tr(caption); });
        b->setIcon(commandIcon(image));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(16, 16));
        b->resize(60, 22);
        connect(b, &QToolButton::clicked, this, [this, run] { guarded(run); });
        m_ui.toolBar->addButton(b);
        return b;
    };
    auto run = [this](const char *id) { return [this, id] { action(QString::fromLatin1(id))->execute(); }; };
    m_ui.menuButton = button("menuButton", QT_TR_NOOP("Menü"), 21, [this] {
        ModalScope modal;
        m_commands->menu()->exec(m_ui.menuButton->mapToGlobal(QPoint(0, m_ui.menuButton->height())));
    });
    m_ui.toolBar->addSeparator();
    m_ui.playButton = button("playButton", QT_TR_NOOP("Çal"), 16, [this] { m_playback->play(); });
    m_ui.stopButton = button("stopButton", QT_TR_NOOP("Dur"), 19, [this] { m_playback->stopPlayback(); });
    m_ui.toolBar->addSeparator();
    m_ui.listButton = button("listButton", QT_TR_NOOP("Liste"), 18, run("toggle-list"));
    setLiveText(m_ui.listButton, "toolTip", [] { return tr("Çalınan nota listesi"); });
    m_ui.toolBar->addSeparator();
    m_ui.newButton = button("newButton", QT_TR_NOOP("Yeni"), 13, [this] { m_document->newList(); });
    m_ui.openButton = button("openButton", QT_TR_NOOP("Aç"), 14, run("open-list"));
    m_ui.saveButton = button("saveButton", QT_TR_NOOP("Kaydet"), 15, [this] { m_document->saveList(); });
    m_ui.toolBar->addSeparator();
    //: The about button's short caption, the program's initials.
    m_ui.aboutButton = button("aboutButton", QT_TR_NOOP("ZV"), 3, run("about"));
    setToolVisible(m_ui.stopButton, false);
}

void MainWindow::wireWindowCommands()
{
    action(QStringLiteral("toggle-list"))->setHandler([this] { toggleListPane(); });
    action(QStringLiteral("exit"))->setHandler([this] { close(); });
    action(QStringLiteral("minimise"))->setHandler([this] {
        m_playback->stopRecording();
        showMinimized();
    });
}

void MainWindow::setToolVisible(QToolButton *button, bool visible)
{
    m_ui.toolBar->setButtonVisible(button, visible);
}

QList<PadButton *> MainWindow::allPadButtons() const
{
    QList<PadButton *> list(m_ui.noteButtons.begin(), m_ui.noteButtons.end());
    list << m_ui.changePanel->buttons();
    return list;
}

// ---------------------------------------------------------------- life cycle

QSize MainWindow::outerSize() const
{
    return m_frame->outerSize();
}

void MainWindow::setOuterSize(int width, int height)
{
    m_frame->setOuterSize(width, height);
}

void MainWindow::startUp()
{
    setOuterSize(489, 170);
    // A MIDI or MusicXML tune is fitted to the pad under the user's tuning,
    // which the settings bring: it opens once they are loaded, or the stored
    // tuning would replace the fitted one the user just took.
    QString outsideTune;
    auto openNamed = [this](const QString &name) {
        m_window.CommandLineOpen = true;
        const bool ok = runGuarded([&] { m_document->openFromCommandLine(name); });
        m_window.CommandLineOpen = false;
        if (ok)
            toggleListPane();
    };
    if (!m_arguments.isEmpty()) {
        // Parameters joined by single blanks: a path passed without quotes
        // comes back whole.
        const QString name = m_arguments.join(QLatin1Char(' '));
        const QFileInfo info(name);
        if (info.exists() && isOutsideTunePath(name)) {
            outsideTune = name;
        } else if (info.exists()) {
            openNamed(name);
        } else {
            //: A file named on the command line is missing; %1 is its name.
            dialogs().messageBox(this, tr("(%1)Dosyası bulunamıyor..!").arg(name), QString(), MsgButtons::Ok,
                                 MsgIcon::None);
        }
    }
    guarded([this] { emit settingsLoadRequested(); });
    m_playback->setPlaySpeed(m_window.PlaySpeed);
    m_learning->applySettings();
    // Whatever the load did, the sound takes the tuning it left.
    setTuning(m_window.NoteTuning);
    if (!outsideTune.isEmpty())
        openNamed(outsideTune);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The showing step runs once: restoring from the task bar or the hide and
    // show of a scale change must not run it again.
    if (!m_shownOnce && !event->spontaneous()) {
        m_shownOnce = true;
        // The first expose tells when the window manager's frame is known.
        if (QWindow *w = windowHandle())
            w->installEventFilter(this);
        guarded([this] { firstShow(); });
        emit shown();
    }
}

void MainWindow::firstShow()
{
    m_ui.changePanel->move(m_ui.changePanel->x(), 1);
    m_window.ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    m_window.ButtonBaseColor = m_ui.noteButtons[0]->faceColor();
    m_playback->resetButtonColors();
    setLiveText(m_ui.stopButton, "text", [] { return tr("DUR"); });
    m_state.FreeMode = true;
    static const struct { const char *name; quint16 key; } zoom[] = {
        {"scale-80", 16481}, {"scale-90", 16482}, {"scale-100", 16483}, {"scale-110", 16484},
        {"scale-125", 16485}, {"scale-150", 16486}, {"scale-200", 16487}};
    for (const auto &z : zoom)
        if (Action *a = action(QString::fromLatin1(z.name)))
            a->setShortcut(z.key);
    if (!m_window.ScaleApplied) {
        if (Action *a = action(scaleActionId(m_window.ViewScale)))
            a->execute();
    }
    m_window.ScaleApplied = true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    bool keepOpen = false;
    if (!m_state.FreeMode) {
        const MsgResult r = dialogs().messageBox(
            this, tr("Şu An Kayıt Modundasınız.\r\rÇıkmak istediğinizden emin misiniz?"), tr("UYARI"),
            MsgButtons::YesNo, MsgIcon::Warning);
        keepOpen = r != MsgResult::Yes;
    }
    m_state.FreeMode = true;
    keepOpen = keepOpen || !m_work->mayDiscardWork();
    guarded([this] { emit settingsSaveRequested(); });
    if (keepOpen) {
        event->ignore();
        return;
    }
    // Closing during playback stops it.
    if (m_player.playing())
        m_playback->stopPlayback();
    m_work->closingNormally();
    event->accept();
}

void MainWindow::appDeactivated()
{
    m_playback->deactivated();
}

void MainWindow::toggleListPane()
{
    const int h = outerSize().height();
    setOuterSize(outerSize().width(), h > 190 ? 167 : 400);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle())
        m_frame->windowHandleEvent(event);
    return QWidget::eventFilter(watched, event);
}

void MainWindow::endPadDrag()
{
    m_padDrag->end();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    m_padDrag->windowMoved();
}

// ----------------------------------------------------- status, list, notes

QString MainWindow::statusText() const { return m_ui.statusButton->fullText(); }
void MainWindow::setStatusText(const QString &text)
{
    setLiveText(m_ui.statusButton, "fullText", [text] { return text; });
}

void MainWindow::setStatusText(std::function<QString()> make)
{
    setLiveText(m_ui.statusButton, "fullText", std::move(make));
}

void MainWindow::setLanguage(Language language)
{
    m_window.Language = languageSetting(language);
    setInterfaceLanguage(language);
}
void MainWindow::setSoundIndicator(std::function<QString()> make)
{
    setLiveText(m_ui.soundIndicator, "text", std::move(make));
}

void MainWindow::recountLabel()
{
    setLiveText(m_ui.noteCountLabel, "text", [this] { return tr("Toplam Nota Sayısı : %1").arg(m_notes->count()); });
    m_ui.noteCountLabel->adjustSize();
}

void MainWindow::showError(const QString &text, bool warningIcon)
{
    dialogs().messageBox(this, text, tr("Hata"), MsgButtons::Ok,
                         warningIcon ? MsgIcon::Warning : MsgIcon::Error);
}

void MainWindow::focusList()
{
    if (m_ui.noteListView->isEnabled() && m_ui.pad->isEnabled())
        m_ui.noteListView->setFocus(Qt::OtherFocusReason);
}

void MainWindow::noteMouseEnter(int code)
{
    PadButton *b = m_ui.noteButtons[code];
    // The note's pitch as the tuning makes it, then its key: the stored
    // value and the key as the user's layout labels it.
    setLiveText(b, "toolTip", [this, code] {
        const quint16 key = m_noteActions[code]->shortcut();
        //: A note button's hint: %1 the note's pitch, %2 the stored key value, %3 the key's name.
        return tr("%1\nKısayol -> %2 (%3)")
            .arg(pitchText(m_window.NoteTuning, code, interfaceLanguage() == Language::English),
                 QString::number(key), shortcutText(key, keyLabels()));
    });
    QFont f = b->font();
    f.setBold(true);
    f.setUnderline(true);
    b->setFont(f);
}

void MainWindow::noteMouseLeave(int code)
{
    PadButton *b = m_ui.noteButtons[code];
    QFont f = b->font();
    f.setBold(false);
    f.setUnderline(false);
    b->setFont(f);
}

void MainWindow::setTuning(const Tuning &tuning)
{
    m_window.NoteTuning = tuning;
    m_sound->setTuning(tuning);
    // A hint that shows now would name the old pitch until the next hover.
    for (int code = 0; code < NoteCount; ++code)
        if (m_ui.noteButtons[code]->underMouse())
            noteMouseEnter(code);
}

void MainWindow::listenToNote(int code)
{
    // Asked for from another window (the tuning dialog), whose clicks the
    // window's key dispatcher does not time: the cause is now. A cause the
    // dispatcher still holds (a right click whose release went to the menu)
    // would be long past, and a note that late is dropped.
    m_sound->playNoteSound(code, m_clock->now());
}

} // namespace sev
