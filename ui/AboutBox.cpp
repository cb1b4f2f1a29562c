#include "ui/AboutBox.h"

#include "ui/WindowPlacement.h"

#include "shell/Maker.h"
#include "ui/Dialogs.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace sev {

namespace {
constexpr int kWidth = 236;
constexpr int kHeight = 120;
constexpr int kLabelWidth = 196;
constexpr int kLabelHeight = 95;
} // namespace

QString AboutBox::aboutText()
{
    const QChar cr(u'\r');
    return maker::webAddress() + cr + maker::forumAddress() + cr + cr + maker::emailAddress() + cr
        + QStringLiteral("- 2015 -");
}

AboutBox::AboutBox(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("Hakkında"));
    setFixedSize(kWidth, kHeight);
    // The box itself takes the keyboard: nothing inside it can have the focus.
    setFocusPolicy(Qt::StrongFocus);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry((kWidth - kLabelWidth) / 2, (kHeight - kLabelHeight) / 2, kLabelWidth,
                        kLabelHeight);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(displayText(aboutText()));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    m_label->setFont(font);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128)); // navy
    m_label->setPalette(pal);
    m_label->setAutoFillBackground(false); // transparent
    // A click on the label is a click on the box.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AboutBox::showWindow()
{
    showOrRaise(this, m_placed);
    setFocus(Qt::ActiveWindowFocusReason);
}

bool AboutBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claim every key, so that no shortcut of another window takes it.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        hide();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace sev
