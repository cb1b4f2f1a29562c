#include "ui/MainWindow.h"

#include "music/NoteTable.h"
#include "base/Version.h"
#include "document/EditHistory.h"
#include "document/Exports.h"
#include "document/NoteList.h"
#include "shell/Maker.h"
#include "ui/ChangePanel.h"
#include "ui/ColorConv.h"
#include "ui/Fonts.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyDispatcher.h"
#include "ui/NoteListModel.h"
#include "ui/NoteListView.h"
#include "ui/QtEventLoop.h"
#include "ui/ViewScale.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QWindow>

namespace sev {


MainWindow::MainWindow(const Options &options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_sound(options.sound),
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
    m_colours = std::make_unique<WindowColours>(ColouredWidgets{
        this, m_ui.changePanel, m_ui.messagePanel, m_ui.pad, m_ui.noteListView,
        [this] { return allPadButtons(); }});
    m_keys = new KeyDispatcher(*this, *m_clock, *m_commands, m_cause, [this] { endPadDrag(); });
    qApp->installEventFilter(m_keys);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // The window manager holds pointer and keyboard while it moves the
        // window, and the program looks inactive meanwhile: that is our own
        // move, not a switch to another program. Getting them back ends it
        // (the button's release went to the window manager).
        if (m_padDragging && m_systemMove) {
            if (s == Qt::ApplicationActive) {
                m_regainedInput = true;
                endPadDrag();
            }
            return;
        }
        if (s != Qt::ApplicationActive)
            appDeactivated();
    });
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(m_keys);
    // The model listens to the note list, which goes before the widgets do.
    delete m_listModel;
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
    m_ui.pad->installEventFilter(this);
    m_ui.pad->setMouseTracking(false);

    buildPad();
    m_ui.changePanel = new ChangePanel(this);
    buildActions();
    buildPracticeActions();
    buildToolBar();
    buildMenu();
    wireDocumentCommands();
    wirePracticeCommands();
    wireViewCommands();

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
            runCommand(this, [this, i] { m_noteActions[i]->execute(); });
        });
        connect(b, &PadButton::mouseEntered, this, [this, i] { noteMouseEnter(i); });
        connect(b, &PadButton::mouseLeft, this, [this, i] { noteMouseLeave(i); });
        m_ui.noteButtons[i] = b;
    }

    m_ui.autoRecord = new QCheckBox(QStringLiteral("&Otomatik Kayıt Yap"), m_ui.pad);
    m_ui.autoRecord->setObjectName(QStringLiteral("autoRecord"));
    m_ui.autoRecord->setGeometry(10, 53, 135, 17);
    m_ui.autoRecord->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    connect(m_ui.autoRecord, &QCheckBox::clicked, this, [this] { runCommand(this, [this] { autoRecordClicked(); }); });

    m_ui.statusButton = new QPushButton(QStringLiteral("Durum :"), m_ui.pad);
    m_ui.statusButton->setObjectName(QStringLiteral("statusButton"));
    m_ui.statusButton->setGeometry(10, 76, 175, 20);
    m_ui.statusButton->setFlat(true);
    m_ui.statusButton->setFont(pixelFont(QStringLiteral("Arial"), 11, true));
    m_ui.statusButton->setFocusPolicy(Qt::NoFocus);
    m_ui.statusButton->setStyleSheet(QStringLiteral(
        "QPushButton#statusButton { color: #FFFF00; text-align: left; padding-left: 3px; border: none; background: transparent; }"
        "QPushButton#statusButton:hover { border: 1px solid #808080; }"));
    connect(m_ui.statusButton, &QPushButton::clicked, this, [this] { runCommand(this, [this] { stopRecording(); }); });

    // In the free corner between the recording switch and the second row of
    // notes, right-aligned against them: it covers no control, shows at the
    // start height, and takes no mouse input (the bare pad's clicks and hints
    // stay the pad's).
    m_ui.soundIndicator = new QLabel(QStringLiteral("Ses yok"), m_ui.pad);
    m_ui.soundIndicator->setObjectName(QStringLiteral("soundIndicator"));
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

    m_ui.noteCountLabel = new QLabel(QStringLiteral("Toplam nota Sayısı :"), m_ui.pad);
    m_ui.noteCountLabel->setObjectName(QStringLiteral("noteCountLabel"));
    m_ui.noteCountLabel->move(8, 317);
    m_ui.noteCountLabel->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    {
        QPalette p = m_ui.noteCountLabel->palette();
        p.setColor(QPalette::WindowText, toQColor(64));
        m_ui.noteCountLabel->setPalette(p);
    }
    m_ui.noteCountLabel->adjustSize();
}

QList<PadButton *> MainWindow::allPadButtons() const
{
    QList<PadButton *> list(m_ui.noteButtons.begin(), m_ui.noteButtons.end());
    list << m_ui.changePanel->buttons();
    return list;
}

// ---------------------------------------------------------------- life cycle

QMargins MainWindow::windowFrame() const
{
    // The platform's own figure: the widget's cached frame lags behind a
    // window manager that frames the window after it was mapped.
    const QWindow *w = windowHandle();
    return w ? w->frameMargins() : QMargins();
}

QSize MainWindow::outerSize() const
{
    // Until the frame is known, the size asked for is the outer size.
    if (!m_frameKnown)
        return m_pendingScales.isEmpty() && !m_pendingOuter.isEmpty() ? m_pendingOuter : size();
    const QMargins f = windowFrame();
    return size() + QSize(f.left() + f.right(), f.top() + f.bottom());
}

void MainWindow::setOuterSize(int width, int height)
{
    if (!m_frameKnown) {
        // The window manager's frame is known only once the window is on
        // the screen: the size asked for waits for it (with the scalings
        // applied after it), and the client takes it for now.
        m_pendingOuter = QSize(width, height);
        m_pendingScales.clear();
        setFixedSize(width, height);
    } else {
        const QMargins f = windowFrame();
        setFixedSize(width - f.left() - f.right(), height - f.top() - f.bottom());
    }
    fitClientArea();
}

void MainWindow::windowHandleEvent(QEvent *event)
{
    if (m_frameKnown || m_frameWatch || event->type() != QEvent::Expose || !windowHandle()->isExposed())
        return;
    // A window manager frames the window as it maps it, in steps (the
    // frame's size can lag behind the client's for a moment): the frame
    // counts once it reads the same twice in a row. Without a window manager
    // no frame comes, and the size asked for holds as it is.
    m_frameWatch = new QTimer(this);
    m_frameWatch->setInterval(FramePollMs);
    connect(m_frameWatch, &QTimer::timeout, this, [this, polls = 0]() mutable {
        const QMargins f = windowFrame();
        const bool framed = !f.isNull() && f.left() >= 0 && f.right() >= 0 && f.top() >= 0 && f.bottom() >= 0;
        const bool steady = framed && f == m_frameSeen;
        m_frameSeen = framed ? f : QMargins();
        if (steady || ++polls >= FramePolls) {
            m_frameWatch->stop();
            m_frameWatch->deleteLater();
            frameBecameKnown(steady ? f : QMargins());
        }
    });
    m_frameWatch->start();
}

void MainWindow::fitClientArea()
{
    // Keep the list pane's controls inside the shrunken panel geometry.
    m_ui.toolBarFrame->setGeometry(1, 1, this->width() - 2, m_ui.toolBarFrame->height());
    m_ui.pad->setGeometry(1, m_ui.toolBarFrame->geometry().bottom() + 1, this->width() - 2,
                            this->height() - m_ui.toolBarFrame->geometry().bottom() - 2);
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
        const bool ok = runCommand(this, [&] {
            if (commandLineOpenHook)
                commandLineOpenHook(name);
        });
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
            dialogs().messageBox(this, QStringLiteral("(") + name + QStringLiteral(")") +
                                           QString::fromUtf8("Dosyası bulunamıyor..!"),
                                 QString(), MsgButtons::Ok, MsgIcon::None);
        }
    }
    runCommand(this, [this] {
        if (loadSettingsHook)
            loadSettingsHook();
    });
    setPlaySpeed(m_window.PlaySpeed);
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
        runCommand(this, [this] { firstShow(); });
        emit shown();
    }
}

void MainWindow::firstShow()
{
    m_ui.changePanel->move(m_ui.changePanel->x(), 1);
    m_window.ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    m_window.ButtonBaseColor = m_ui.noteButtons[0]->faceColor();
    resetButtonColors();
    m_ui.stopButton->setText(QStringLiteral("DUR"));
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
            this, QString::fromUtf8("Şu An Kayıt Modundasınız.\r\rÇıkmak istediğinizden emin misiniz?"),
            QStringLiteral("UYARI"), MsgButtons::YesNo, MsgIcon::Warning);
        keepOpen = r != MsgResult::Yes;
    }
    m_state.FreeMode = true;
    runCommand(this, [this] {
        if (saveSettingsHook)
            saveSettingsHook();
    });
    if (keepOpen) {
        event->ignore();
        return;
    }
    // Closing during playback stops it.
    if (m_player.playing())
        stopPlayback();
    event->accept();
}

// ------------------------------------------------------ list pane and moving

void MainWindow::toggleListPane()
{
    const int h = outerSize().height();
    setOuterSize(outerSize().width(), h > 190 ? 167 : 400);
}

void MainWindow::padDoubleClicked()
{
    toggleListPane();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle())
        windowHandleEvent(event);
    if (watched != m_ui.pad)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            runCommand(this, [this] { padDoubleClicked(); });
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            break;
        endPadDrag();
        m_padPressed = true;
        m_dragStartGlobal = me->globalPosition().toPoint();
        m_dragStartWindow = pos();
        break;
    }
    case QEvent::MouseMove: {
        // Dragging the bare pad moves the window, as its title bar would: the
        // window manager's move where there is one, our own otherwise. The
        // move starts with the mouse moving, not with the press: a window
        // manager takes the pointer for its move, and a plain click (or the
        // second click of a double click) must stay ours. The drag counts as
        // a modal interaction: a recorded pause leaves it out.
        auto *me = static_cast<QMouseEvent *>(event);
        if (!m_padPressed || !(me->buttons() & Qt::LeftButton))
            break;
        const QPoint travelled = me->globalPosition().toPoint() - m_dragStartGlobal;
        if (!m_padDragging && travelled.manhattanLength() >= PadMoveThreshold) {
            m_padDragging = true;
            QtEventLoop::modalClock().begin(SteadyClock::now());
            // The window catches up with the pointer first: a window
            // manager's move goes on from where the pointer is now. (A
            // compositor without global positions takes it from the press.)
            if (canPlaceWindows())
                move(m_dragStartWindow + travelled);
            QWindow *w = windowHandle();
            m_systemMove = w && w->startSystemMove();
            m_lastDragMove = SteadyClock::now();
        }
        if (m_padDragging && !m_systemMove)
            move(m_dragStartWindow + travelled);
        break;
    }
    case QEvent::MouseButtonRelease:
        // Qt lets the button go as the window manager takes the pointer for
        // its move; the move itself goes on.
        m_padPressed = false;
        if (!m_systemMove)
            endPadDrag();
        break;
    case QEvent::Hide:
        m_padPressed = false;
        endPadDrag();
        break;
    case QEvent::Enter:
        // A Wayland compositor takes the pointer away for its move and
        // gives it back, over the pad that moved with it, as the button is
        // let go; the window never hears of its move otherwise.
        if (m_padDragging && m_systemMove && !canPlaceWindows())
            endPadDrag();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::endPadDrag()
{
    if (!m_padDragging)
        return;
    m_padDragging = false;
    // The window manager's move ends with a button release that only it
    // sees: unless it ended as we got pointer and keyboard back (now), the
    // drag lasted until the window last moved. A Wayland window hears of no
    // move: its drag ends now, with the pointer's return.
    const TimePoint end =
        m_systemMove && !m_regainedInput && canPlaceWindows() ? m_lastDragMove : SteadyClock::now();
    m_systemMove = false;
    m_regainedInput = false;
    QtEventLoop::modalClock().end(end);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_padDragging)
        m_lastDragMove = SteadyClock::now();
}

} // namespace sev
