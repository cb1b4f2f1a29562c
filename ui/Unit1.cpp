/*
 * Builds the main window TForm1. It holds a fixed-geometry pad of note buttons, a checkbox, a flat
 * button whose click calls stopRecording, the note list view with its model, and a hidden
 * note-change panel, and it wires actions, tool bar, menu and commands. It owns a clock and an
 * event pump only when Options supplies none, and hands them with the shared m_state to the
 * recorder and player. FormCreate sets the outer size, opens a file named on the command line
 * through a hook and loads settings. showEvent runs FormShow once, closeEvent asks before closing
 * outside free mode and saves settings, and dragging the bare pad moves the window.
 */
#include "ui/Unit1.h"

#include "core/NoteTable.h"
#include "document/NoteList.h"
#include "shell/Maker.h"
#include "ui/ColorConv.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyDispatcher.h"
#include "ui/NoteListModel.h"
#include "ui/NoteListView.h"
#include "ui/QtEventPump.h"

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
#include <QWindow>

namespace sev {

namespace {

// The size is in pixels, matching the pixel geometry that every widget here is placed with.
QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}


} // namespace

// m_recorder and m_player receive *m_pump and *m_clock, so those pointers must be set before they
// are built. m_sound is dereferenced for the player without a check, so options.sound must not be
// null.
TForm1::TForm1(const Options &options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_sound(options.sound),
      m_ownClock(options.clock ? nullptr : std::make_unique<SystemClock>()),
      m_ownPump(options.pump ? nullptr : std::make_unique<QtEventPump>()),
      m_clock(options.clock ? options.clock : m_ownClock.get()),
      m_pump(options.pump ? options.pump : m_ownPump.get()),
      m_notes(std::make_unique<NoteList>()),
      m_recorder(m_state, *m_pump, *m_clock),
      m_player(m_state, *m_pump, *m_clock, *m_sound),
      m_arguments(options.arguments)
{
    setObjectName(QStringLiteral("Form1"));
    // ProgramDir ends in a slash, so file names can be appended directly.
    m_state.ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    m_recorder.setCountDisplay([this](std::int64_t v) { showPlayCounter(v); });
    buildWindow();
    m_keys = std::make_unique<KeyDispatcher>(*this);
    // An application-wide event filter sees events for every widget before the widget does. The
    // destructor removes it before m_keys is destroyed.
    qApp->installEventFilter(m_keys.get());
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            HintlerDeactivate();
    });
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(m_keys.get());
    // The model listens to the note list, which goes before the widgets do.
    delete m_listModel;
}

void TForm1::buildWindow()
{
    setWindowTitle(QStringLiteral("Sevrinto v3.3 - ") + maker::webAddress());
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setBackground(this, clBtnFace);
    setAttribute(Qt::WA_QuitOnClose, true);

    // One-pixel border in the window's own colour around the client area.
    CoolBar1 = new QWidget(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setGeometry(1, 1, 476, 29);
    setBackground(CoolBar1, clBtnFace);

    Kontroller = new QWidget(this);
    Kontroller->setObjectName(QStringLiteral("Kontroller"));
    // Kontroller starts at y = 1 + 29 = 30. With height 342 it ends at row 371, leaving one pixel
    // of the 373-high client below it.
    Kontroller->setGeometry(1, 30, 476, 342);
    setBackground(Kontroller, clSilver);
    // Kontroller's double-clicks and presses reach eventFilter, which toggles the list pane or
    // drags the window.
    Kontroller->installEventFilter(this);
    Kontroller->setMouseTracking(false);

    // Panel1 is created later than Kontroller as a sibling, so it stacks above the pad when it is
    // shown.
    buildPad();
    buildChangePanel();
    buildActions();
    buildToolBar();
    buildMenu();
    wireDocumentCommands();
    wireViewCommands();

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(360, 208, 49, 17);
    setBackground(Panel2, clBtnFace);
    Panel2->hide();

    // Design client size; the creation step sets the outer size.
    setFixedSize(478, 373);
}

void TForm1::buildPad()
{
    const auto &table = noteTable();
    // The first ten buttons sit in one row at y 8. Buttons 10 to 13 reuse columns 6 to 9 on the
    // row at y 49, e.g. i = 10 gives x 284. NoteCount must not exceed the 14 entries of this
    // array.
    static const int lefts[14] = {7, 53, 99, 145, 191, 237, 284, 330, 376, 422, 284, 330, 376, 422};
    for (int i = 0; i < NoteCount; ++i) {
        auto *b = new RzButton(table[i].caption, Kontroller);
        b->setObjectName(QString::fromLatin1(table[i].buttonName));
        b->setGeometry(lefts[i], i < 10 ? 8 : 49, 46, 38);
        b->setFaceColor(15791348);
        b->setHighlightColor(16026986);
        b->setHotTrack(true);
        b->setHotTrackColor(3983359);
        b->setTextColor(10841658);
        b->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
        b->setLightTextStyle(true);
        b->setFocusPolicy(Qt::StrongFocus);
        // An instrument sounds when the button goes down, not when it is let go.
        connect(b, &QPushButton::pressed, this, [this, i] {
            // The lambda indexes m_noteActions only when pressed, so the actions may be created
            // after this loop.
            runCommand(this, [this, i] { m_noteActions[i]->execute(); });
        });
        connect(b, &RzButton::mouseEntered, this, [this, i] { noteMouseEnter(i); });
        connect(b, &RzButton::mouseLeft, this, [this, i] { noteMouseLeave(i); });
        N[i] = b;
    }

    // The ampersand makes Alt+O the checkbox's mnemonic.
    oto_kayit = new QCheckBox(QStringLiteral("&Otomatik Kayıt Yap"), Kontroller);
    oto_kayit->setObjectName(QStringLiteral("oto_kayit"));
    oto_kayit->setGeometry(10, 53, 135, 17);
    oto_kayit->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    // clicked fires only on user interaction, not when the check state is set from code.
    connect(oto_kayit, &QCheckBox::clicked, this, [this] { runCommand(this, [this] { oto_kayitClick(); }); });

    DURUMM = new QPushButton(QStringLiteral("Durum :"), Kontroller);
    DURUMM->setObjectName(QStringLiteral("DURUMM"));
    DURUMM->setGeometry(10, 76, 175, 20);
    DURUMM->setFlat(true);
    DURUMM->setFont(pixelFont(QStringLiteral("Arial"), 11, true));
    DURUMM->setFocusPolicy(Qt::NoFocus);
    // The style sheet is keyed by object name, so it styles only this button: yellow left-aligned
    // text with a border shown on hover.
    DURUMM->setStyleSheet(QStringLiteral(
        "QPushButton#DURUMM { color: #FFFF00; text-align: left; padding-left: 3px; border: none; background: transparent; }"
        "QPushButton#DURUMM:hover { border: 1px solid #808080; }"));
    connect(DURUMM, &QPushButton::clicked, this, [this] { runCommand(this, [this] { stopRecording(); }); });

    // The placeholder text is replaced by m_timerValue each time the label is shown, through
    // eventFilter.
    lblTimer = new QLabel(QStringLiteral("lblTimer"), Kontroller);
    lblTimer->setObjectName(QStringLiteral("lblTimer"));
    lblTimer->setGeometry(174, 57, 36, 13);
    lblTimer->hide();
    lblTimer->installEventFilter(this);

    Bevel2 = new QFrame(Kontroller);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setGeometry(7, 115, 461, 3);
    Bevel2->setFrameShape(QFrame::HLine);
    Bevel2->setFrameShadow(QFrame::Raised);

    ListBox1 = new NoteListView(Kontroller);
    // The model refers to *m_notes. Although it is parented to the window, the destructor deletes
    // it explicitly before the note list goes.
    m_listModel = new NoteListModel(*m_notes, this);
    ListBox1->setModel(m_listModel);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(7, 124, 461, 181);
    ListBox1->setBackgroundColor(toQColor(13154717));
    ListBox1->setTextColor(toQColor(clWindowText));

    Label5 = new QLabel(QStringLiteral("Toplam nota Sayısı :"), Kontroller);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->move(8, 317);
    Label5->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    {
        QPalette p = Label5->palette();
        p.setColor(QPalette::WindowText, toQColor(64));
        Label5->setPalette(p);
    }
    // adjustSize runs after the bold font is set, so the label's size fits the bold text.
    Label5->adjustSize();
}

void TForm1::buildChangePanel()
{
    // Panel1 is a child of the window, not of Kontroller. FormShow moves it up to y 1.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(86, 209, 265, 122);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setFont(pixelFont(QStringLiteral("Arial"), 11));
    setBackground(Panel1, clBtnFace);
    Panel1->hide();

    // Each label copies Panel1's font, sets bold as asked and sizes itself to its text.
    auto label = [this](const QString &name, const QString &text, int x, int y, bool bold) {
        auto *l = new QLabel(text, Panel1);
        l->setObjectName(name);
        l->move(x, y);
        QFont f = Panel1->font();
        f.setBold(bold);
        l->setFont(f);
        l->adjustSize();
        return l;
    };
    Label1 = label(QStringLiteral("Label1"), QString::fromUtf8("NOTA DEĞİŞTİR"), 4, 4, true);
    Label2 = label(QStringLiteral("Label2"), QString::fromUtf8("Değişecek Nota:"), 8, 31, false);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("?????????"), 96, 31, false);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Yeni Nota"), 8, 55, false);

    auto bevel = [this](int x, int y, int w) {
        auto *b = new QFrame(Panel1);
        b->setGeometry(x, y, w, 2);
        b->setFrameShape(QFrame::HLine);
        b->setFrameShadow(QFrame::Sunken);
    };
    bevel(2, 18, 82);
    bevel(8, 84, 249);

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(96, 51, 97, 21);
    ComboBox1->setEditable(false);
    // 14 visible items match the pad's 14 button positions.
    ComboBox1->setMaxVisibleItems(14);
    for (const auto &n : noteTable())
        ComboBox1->addItem(n.displayLine);

    auto button = [this](const QString &name, const QString &text, int x, int y, int w, int h) {
        auto *b = new RzButton(text, Panel1);
        b->setObjectName(name);
        b->setGeometry(x, y, w, h);
        QFont f = Panel1->font();
        f.setBold(true);
        b->setFont(f);
        b->setFaceColor(15791348);
        b->setHighlightColor(16026986);
        b->setHotTrackColor(3983359);
        b->setTextColor(clWindowText);
        return b;
    };
    SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("Di&nle"), 196, 25, 41, 22);
    SpeedButton1 = button(QStringLiteral("SpeedButton1"), QStringLiteral("Dinl&e"), 196, 51, 41, 22);
    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QString::fromUtf8("&DEĞİŞTİR"), 8, 93, 73, 22);
    SpeedButton3 = button(QStringLiteral("SpeedButton3"), QString::fromUtf8("&VAZGEÇ"), 88, 93, 73, 22);
}

QList<RzButton *> TForm1::allRzButtons() const
{
    // The list holds the pad buttons in index order, then SpeedButton1 to 4 in number order, which
    // differs from their creation order.
    QList<RzButton *> list(N.begin(), N.end());
    list << SpeedButton1 << SpeedButton2 << SpeedButton3 << SpeedButton4;
    return list;
}

// ---------------------------------------------------------------- life cycle

QSize TForm1::outerSize() const
{
    // frameGeometry includes the window decoration, while geometry is the client area only.
    return frameGeometry().size();
}

void TForm1::setOuterSize(int width, int height)
{
    m_wantedOuter = QSize(width, height);
    // frame is the decoration's thickness. For example, if it adds 16 by 39, asking for 489 by 170
    // fixes the client at 473 by 131. Before the window is on screen the frame may still be zero,
    // so showEvent applies the size again.
    const QSize frame = frameGeometry().size() - geometry().size();
    setFixedSize(width - frame.width(), height - frame.height());
    // Keep the list pane's controls inside the shrunken panel geometry.
    CoolBar1->setGeometry(1, 1, this->width() - 2, CoolBar1->height());
    // QRect::bottom is y + height - 1, which is 29 for CoolBar1, so Kontroller starts at 30 and
    // takes height minus 31. For example, a client 131 high leaves Kontroller 100 rows.
    Kontroller->setGeometry(1, CoolBar1->geometry().bottom() + 1, this->width() - 2,
                            this->height() - CoolBar1->geometry().bottom() - 2);
}

void TForm1::FormCreate()
{
    // The size is kept in m_wantedOuter so showEvent can correct it once the frame is known.
    setOuterSize(489, 170);
    if (!m_arguments.isEmpty()) {
        // Parameters joined by single blanks: a path passed without quotes
        // comes back whole.
        const QString name = m_arguments.join(QLatin1Char(' '));
        const QFileInfo info(name);
        if (info.exists()) {
            // CommandLineOpen is true only while the open hook runs.
            m_state.CommandLineOpen = true;
            const bool ok = runCommand(this, [&] {
                if (commandLineOpenHook)
                    commandLineOpenHook(name);
            });
            m_state.CommandLineOpen = false;
            // The list pane toggles only when runCommand reports that the open ran without error.
            if (ok)
                mnliste();
        } else {
            dialogs().messageBox(this, QStringLiteral("(") + name + QStringLiteral(")") +
                                           QString::fromUtf8("Dosyası bulunamıyor..!"),
                                 QString(), MsgButtons::Ok, MsgIcon::None);
        }
    }
    // Settings are loaded whether or not a file was named or opened.
    runCommand(this, [this] {
        if (loadSettingsHook)
            loadSettingsHook();
    });
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The showing step runs once: restoring from the task bar or the hide and
    // show of a scale change must not run it again.
    // The frame is known only once the window is on the screen: keep the
    // outer size the creation step asked for.
    if (!m_wantedOuter.isEmpty() && outerSize() != m_wantedOuter)
        setOuterSize(m_wantedOuter.width(), m_wantedOuter.height());
    // Spontaneous show events come from the window system, e.g. a restore. Together with
    // m_shownOnce, only the first show made by the program itself runs FormShow.
    if (!m_shownOnce && !event->spontaneous()) {
        m_shownOnce = true;
        runCommand(this, [this] { FormShow(); });
        emit shown();
    }
}

void TForm1::FormShow()
{
    Panel1->move(Panel1->x(), 1);
    m_state.ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // The base colour is taken from the first pad button's face before resetButtonColors runs.
    m_state.ButtonBaseColor = N[0]->faceColor();
    resetButtonColors();
    PAUSE_->setText(QStringLiteral("DUR"));
    m_state.FreeMode = true;
    static const struct { const char *name; quint16 key; } zoom[] = {
        {"mn80", 16481}, {"mn90", 16482}, {"mn100", 16483}, {"mn110", 16484},
        {"mn125", 16485}, {"mn150", 16486}, {"mn200", 16487}};
    // Each zoom action is looked up by name, and a name with no action is skipped.
    for (const auto &z : zoom)
        if (Action *a = action(QString::fromLatin1(z.name)))
            a->setShortcut(z.key);
    // ScaleApplied keeps the stored scale from being applied on every call. Each listed ViewScale
    // runs one zoom command, e.g. 125 runs mn125; any other value runs nothing.
    if (!m_state.ScaleApplied) {
        const char *command = nullptr;
        switch (m_state.ViewScale) {
        case 80: command = "mn80"; break;
        case 90: command = "mn90"; break;
        case 0: command = "mn100"; break;
        case 110: command = "mn110"; break;
        case 125: command = "mn125"; break;
        case 150: command = "mn150"; break;
        case 200: command = "mn200"; break;
        default: break;
        }
        if (command)
            if (Action *a = action(QString::fromLatin1(command)))
                a->execute();
    }
    m_state.ScaleApplied = true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool keepOpen = false;
    // The question is asked only outside free mode, and any answer other than Yes keeps the window
    // open.
    if (!m_state.FreeMode) {
        const MsgResult r = dialogs().messageBox(
            this, QString::fromUtf8("Şu An Kayıt Modundasınız.\r\rÇıkmak istediğinizden emin misiniz?"),
            QStringLiteral("UYARI"), MsgButtons::YesNo, MsgIcon::Warning);
        keepOpen = r != MsgResult::Yes;
    }
    // FreeMode is set and the settings are saved before keepOpen is checked, so both happen even
    // when the close is refused.
    m_state.FreeMode = true;
    runCommand(this, [this] {
        if (saveSettingsHook)
            saveSettingsHook();
    });
    if (keepOpen) {
        event->ignore();
        return;
    }
    // Closing during playback stops it; the program ends once the player's
    // loop has returned to the main event loop.
    if (m_player.playing())
        PAUSE_Click();
    event->accept();
}

// ------------------------------------------------------ list pane and moving

void TForm1::mnliste()
{
    // Toggles the list pane by height: above 190 it shrinks to 167, otherwise it grows to 400. For
    // example, the 170 set by FormCreate grows to 400, and the next call brings it back to 167.
    const int h = outerSize().height();
    setOuterSize(outerSize().width(), h > 190 ? 167 : 400);
}

void TForm1::KontrollerDblClick()
{
    mnliste();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblTimer && event->type() == QEvent::Show)
        lblTimer->setText(QString::number(m_timerValue));
    // Events for watched objects other than Kontroller pass through unchanged once lblTimer's
    // refresh is done.
    if (watched != Kontroller)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            runCommand(this, [this] { KontrollerDblClick(); });
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        // Dragging the bare pad moves the window, as its title bar would: the
        // window manager's move where there is one, our own otherwise. The
        // drag counts as a modal interaction for the wait loops.
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            break;
        // Any unfinished earlier drag is ended first, so each begin on the modal clock is matched
        // by exactly one end.
        endPadDrag();
        m_padDragging = true;
        QtEventPump::modalClock().begin(SteadyClock::now());
        m_dragStartGlobal = me->globalPosition().toPoint();
        m_dragStartWindow = pos();
        QWindow *w = windowHandle();
        // When startSystemMove returns true the platform moves the window itself, and MouseMove
        // does nothing.
        m_systemMove = w && w->startSystemMove();
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The window follows the pointer's offset from the press, e.g. a drag of 10 right and 5
        // down moves it from the start position by (10, 5).
        if (m_padDragging && !m_systemMove && (me->buttons() & Qt::LeftButton))
            move(m_dragStartWindow + (me->globalPosition().toPoint() - m_dragStartGlobal));
        break;
    }
    case QEvent::MouseButtonRelease:
    // A hide also ends the drag, so a release that never arrives cannot leave the modal clock
    // running.
    case QEvent::Hide:
        endPadDrag();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::endPadDrag()
{
    // The guard keeps the modal clock's end from being called without a matching begin.
    if (!m_padDragging)
        return;
    m_padDragging = false;
    QtEventPump::modalClock().end(SteadyClock::now());
}

TimePoint TForm1::causeTime() const
{
    // m_cause is used when one has been set; otherwise the clock's current time stands in.
    return m_hasCause ? m_cause : m_clock->now();
}

} // namespace sev
