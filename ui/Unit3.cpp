/*
 * Shows the help window: a frameless tool window that stays on top, with a drawn title strip
 * (icon, caption, close button) above read-only text. The text is the bundled help resource
 * followed by the maker's web and e-mail lines. Pressing the strip moves the window, through the
 * platform's system move where it is available and otherwise by following the mouse in
 * eventFilter. showWindow shows it or brings it to the front, and the close button only hides it.
 */
#include "ui/Unit3.h"

#include "ui/WindowPlacement.h"

#include "resources/app/AppResources.h"
#include "shell/Maker.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

namespace sev {

namespace {
// The client area, without the one-pixel margin on each side; the window is 549 by 444.
constexpr int kClientWidth = 547;
constexpr int kClientHeight = 442;
constexpr int kMargin = 1;
constexpr int kTitleHeight = 21;

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }
} // namespace

QStringList TForm3::helpLines()
{
    initAppResources();
    QStringList lines;
    // If the resource cannot be opened, only the two maker lines are shown.
    QFile file(QStringLiteral(":/help/help.txt"));
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll());
        // A final newline is removed, so split leaves no empty line before the maker lines.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        lines = text.split(QLatin1Char('\n'));
    }
    lines << maker::webAddress() << maker::emailAddress();
    return lines;
}

TForm3::TForm3(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Yardım"));
    setFixedSize(kClientWidth + 2 * kMargin, kClientHeight + 2 * kMargin);

    BaslikC = new QWidget(this);
    BaslikC->setObjectName(QStringLiteral("BaslikC"));
    BaslikC->setGeometry(kMargin, kMargin, kClientWidth, kTitleHeight);
    BaslikC->setAutoFillBackground(true);
    QPalette titlePal = BaslikC->palette();
    titlePal.setColor(QPalette::Window, rgb(62, 149, 255));
    titlePal.setColor(QPalette::WindowText, Qt::black);
    BaslikC->setPalette(titlePal);
    // The filter on this strip is what lets the window be dragged.
    BaslikC->installEventFilter(this);

    titleText = new QLabel(QStringLiteral("ZARVELO YARDIM"), BaslikC);
    titleText->setGeometry(0, 0, kClientWidth, kTitleHeight);
    titleText->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(11);
    titleFont.setBold(true);
    titleText->setFont(titleFont);
    // Presses on the caption and the picture belong to the panel, which moves the window.
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);

    initAppResources();
    Image1 = new QLabel(BaslikC);
    // The icon is centred vertically: (21 - 16) / 2 = 2.
    Image1->setGeometry(3, (kTitleHeight - 16) / 2, 16, 16);
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/03.svg")).pixmap(16, 16));
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Kapt = new QToolButton(BaslikC);
    Kapt->setObjectName(QStringLiteral("Kapt"));
    Kapt->setAutoRaise(true); // flat
    // The close button sits one pixel from the strip's right edge, at x 527 and y 2.
    Kapt->setGeometry(kClientWidth - 19 - 1, (kTitleHeight - 17) / 2, 19, 17);
    Kapt->setIcon(QIcon(QStringLiteral(":/app/close.svg")));
    Kapt->setIconSize(QSize(13, 13));
    Kapt->setFocusPolicy(Qt::NoFocus);
    Kapt->setToolTip(QStringLiteral("Kapat"));
    connect(Kapt, &QToolButton::clicked, this, &TForm3::KaptClick);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The text fills the client area below the strip, 421 pixels high.
    Memo1->setGeometry(kMargin, kMargin + kTitleHeight, kClientWidth, kClientHeight - kTitleHeight);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    // The text cannot be edited but can still be selected and copied.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette memoPal = Memo1->palette();
    memoPal.setColor(QPalette::Base, rgb(157, 185, 200));
    memoPal.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(memoPal);
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(12);
    Memo1->setFont(memoFont);
    Memo1->setPlainText(helpLines().join(QLatin1Char('\n')));
    // The cursor moves to the start, so the text is shown from its first line.
    Memo1->moveCursor(QTextCursor::Start);
}

void TForm3::showWindow()
{
    showOrRaise(this, m_placed);
}

void TForm3::KaptClick()
{
    hide();
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // Only the title strip is handled here; other watched objects take the default path.
    if (watched != BaslikC)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Any button moves the window, as a press on a title bar would.
        auto *me = static_cast<QMouseEvent *>(event);
        QWindow *win = windowHandle();
        // A successful system move takes over the drag; the manual drag below is used only
        // otherwise.
        if (win && win->startSystemMove())
            return true;
        m_dragging = true;
        // The offset is the press point relative to the frame: a press at (300,200) on a frame at
        // (250,180) gives (50,20), and a move to (400,260) puts the window at (350,240).
        m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            // A move with no button held ends a drag whose release never arrived.
            if (me->buttons() == Qt::NoButton) {
                m_dragging = false;
            } else {
                move(me->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            // The drag ends only when no button remains held; the release is consumed either way.
            if (me->buttons() == Qt::NoButton)
                m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sev
