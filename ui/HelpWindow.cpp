/*
 * Builds the help window at fixed pixel positions. A coloured title panel holds the caption, an
 * icon and a close button that only hides the window. Below it sits a read-only text box filled
 * from a resource chosen by language. On a language change the texts are swapped while the scroll
 * share is kept. Because the window is frameless, an event filter on the title panel moves it,
 * preferring the platform's system move and dragging by hand otherwise.
 */
#include "ui/HelpWindow.h"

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
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

namespace sev {

namespace {
// These give the client area; the window adds kMargin on each side, making it 549 by 444 pixels.
constexpr int kClientWidth = 547;
constexpr int kClientHeight = 442;
constexpr int kMargin = 1;
constexpr int kTitleHeight = 21;

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }
} // namespace

QStringList HelpWindow::helpLines(Language language)
{
    initAppResources();
    QStringList lines;
    QFile file(language == Language::English ? QStringLiteral(":/help/help.en.txt")
                                             : QStringLiteral(":/help/help.txt"));
    // If the resource cannot be opened, only the two address lines are left.
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll());
        // The trailing newline is dropped so that split yields no empty last line: "a\nb\n" gives
        // two lines, not three.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        lines = text.split(QLatin1Char('\n'));
    }
    lines << maker::webAddress() << maker::emailAddress();
    return lines;
}

QString HelpWindow::titleText(Language language)
{
    return language == Language::English ? QStringLiteral("SEVRINTO HELP") : QString::fromUtf8("SEVRİNTO YARDIM");
}

QString HelpWindow::captionText(Language language)
{
    return language == Language::English ? QStringLiteral("Help") : QString::fromUtf8("Yardım");
}

HelpWindow::HelpWindow(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_language(interfaceLanguage())
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(captionText(m_language));
    setFixedSize(kClientWidth + 2 * kMargin, kClientHeight + 2 * kMargin);

    m_titlePanel = new QWidget(this);
    m_titlePanel->setObjectName(QStringLiteral("titlePanel"));
    m_titlePanel->setGeometry(kMargin, kMargin, kClientWidth, kTitleHeight);
    m_titlePanel->setAutoFillBackground(true);
    QPalette titlePal = m_titlePanel->palette();
    titlePal.setColor(QPalette::Window, rgb(62, 149, 255));
    titlePal.setColor(QPalette::WindowText, Qt::black);
    m_titlePanel->setPalette(titlePal);
    m_titlePanel->installEventFilter(this);

    m_titleText = new QLabel(titleText(m_language), m_titlePanel);
    m_titleText->setGeometry(0, 0, kClientWidth, kTitleHeight);
    m_titleText->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(11);
    titleFont.setBold(true);
    m_titleText->setFont(titleFont);
    // Presses on the caption and the picture belong to the panel, which moves the window.
    m_titleText->setAttribute(Qt::WA_TransparentForMouseEvents);

    initAppResources();
    m_icon = new QLabel(m_titlePanel);
    // The 16-pixel icon and the 17-pixel button are each centred in the 21-pixel panel, both at y
    // = 2.
    m_icon->setGeometry(3, (kTitleHeight - 16) / 2, 16, 16);
    m_icon->setPixmap(QIcon(QStringLiteral(":/icons/03.svg")).pixmap(16, 16));
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_closeButton = new QToolButton(m_titlePanel);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoRaise(true); // flat
    // An x of 547 - 20 = 527 leaves one pixel between the button and the panel's right edge.
    m_closeButton->setGeometry(kClientWidth - 19 - 1, (kTitleHeight - 17) / 2, 19, 17);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/app/close.svg")));
    m_closeButton->setIconSize(QSize(13, 13));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setToolTip(QStringLiteral("Kapat"));
    connect(m_closeButton, &QToolButton::clicked, this, &HelpWindow::closeClicked);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memo"));
    // The text box starts under the title panel and fills the remaining 442 - 21 = 421 pixels of
    // height.
    m_memo->setGeometry(kMargin, kMargin + kTitleHeight, kClientWidth, kClientHeight - kTitleHeight);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setReadOnly(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette memoPal = m_memo->palette();
    memoPal.setColor(QPalette::Base, rgb(157, 185, 200));
    memoPal.setColor(QPalette::Text, Qt::black);
    m_memo->setPalette(memoPal);
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(12);
    m_memo->setFont(memoFont);
    m_memo->setPlainText(helpLines(m_language).join(QLatin1Char('\n')));
    m_memo->moveCursor(QTextCursor::Start);
    // On each change the window takes the interface's current language; setLanguage ignores a
    // repeat of the one already shown.
    onLanguageChange(this, [this] { setLanguage(interfaceLanguage()); });
}

void HelpWindow::setLanguage(Language language)
{
    if (language == m_language)
        return;
    m_language = language;
    setWindowTitle(captionText(language));
    m_titleText->setText(titleText(language));

    QScrollBar *bar = m_memo->verticalScrollBar();
    // The place is kept as a share of the maximum. At value 300 of 600 the share is 0.5, so a new
    // text with maximum 800 opens at 400. A maximum of 0, where all the text fits, gives a share
    // of 0.
    const double share = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
    m_memo->setPlainText(helpLines(language).join(QLatin1Char('\n')));
    m_memo->moveCursor(QTextCursor::Start);
    // The value is set after moveCursor so that the saved share, not the top of the text, decides
    // the final view.
    bar->setValue(qRound(share * bar->maximum()));
}

void HelpWindow::showWindow()
{
    showOrRaise(this, m_placed);
}

void HelpWindow::closeClicked()
{
    hide();
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_titlePanel)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Any button moves the window, as a press on a title bar would.
        auto *me = static_cast<QMouseEvent *>(event);
        // When the platform can move the window itself, it takes over the whole drag and the press
        // is consumed.
        QWindow *win = windowHandle();
        if (win && win->startSystemMove())
            return true;
        m_dragging = true;
        // Otherwise the press's offset from the window's top-left is kept, so each later move puts
        // the window at the cursor minus that offset.
        m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            // A move with no button held means the release was missed, so the drag ends without
            // moving.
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
            // The drag ends only once no button is held, so releasing one of two pressed buttons
            // keeps it going.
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
