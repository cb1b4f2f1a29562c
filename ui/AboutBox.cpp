#include "ui/AboutBox.h"

#include "ui/WindowPlacement.h"

#include "shell/Maker.h"
#include "ui/Dialogs.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace sev {

namespace {
// The designed sizes; the box grows past them when its text needs more room
// (a longer address, a wider font than the one it was drawn with).
constexpr int kWidth = 236;
constexpr int kHeight = 120;
constexpr int kLabelWidth = 196;
constexpr int kLabelHeight = 95;
// Room kept between the text and the label's edges.
constexpr int kTextPadding = 4;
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
    // The box itself takes the keyboard: nothing inside it can have the focus.
    setFocusPolicy(Qt::StrongFocus);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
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

    // Sized from the text as this font draws it, never below the design.
    const QSize text = m_label->fontMetrics().size(0, m_label->text());
    const int labelWidth = std::max(kLabelWidth, text.width() + 2 * kTextPadding);
    const int labelHeight = std::max(kLabelHeight, text.height() + 2 * kTextPadding);
    const int width = std::max(kWidth, labelWidth + (kWidth - kLabelWidth));
    const int height = std::max(kHeight, labelHeight + (kHeight - kLabelHeight));
    setFixedSize(width, height);
    m_label->setGeometry((width - labelWidth) / 2, (height - labelHeight) / 2, labelWidth, labelHeight);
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
