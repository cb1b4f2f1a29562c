/*
 * A fixed-size, always-on-top dialog shows the contact lines from aboutText in one centred navy
 * label, and any key or mouse press closes it. The constructor builds the label once. showWindow
 * shows or raises the box and gives it focus, so that key presses reach event, which hides it on
 * the first one.
 */
#include "ui/frm_abt.h"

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
// The label is centred in this box by integer division: left is (236 - 196) / 2 = 20 and top is
// (120 - 95) / 2 = 12.
constexpr int kWidth = 236;
constexpr int kHeight = 120;
constexpr int kLabelWidth = 196;
constexpr int kLabelHeight = 95;
} // namespace

QString Tabtx::aboutText()
{
    // The lines are joined with carriage returns, and the empty line between the two parts comes
    // from the doubled cr.
    const QChar cr(u'\r');
    return maker::webAddress() + cr + maker::forumAddress() + cr + cr + maker::emailAddress() + cr
        + QStringLiteral("- 2015 -");
}

Tabtx::Tabtx(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("abtx"));
    setWindowTitle(QStringLiteral("Hakkında"));
    setFixedSize(kWidth, kHeight);
    // The box itself takes the keyboard: nothing inside it can have the focus.
    setFocusPolicy(Qt::StrongFocus);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry((kWidth - kLabelWidth) / 2, (kHeight - kLabelHeight) / 2, kLabelWidth,
                        kLabelHeight);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setText(displayText(aboutText()));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    Label2->setFont(font);
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128)); // navy
    Label2->setPalette(pal);
    Label2->setAutoFillBackground(false); // transparent
    // A click on the label is a click on the box.
    Label2->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Tabtx::showWindow()
{
    showOrRaise(this, m_placed);
    // Focus is set after showing, so the next key press comes to event here.
    setFocus(Qt::ActiveWindowFocusReason);
}

bool Tabtx::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claim every key, so that no shortcut of another window takes it.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // hide keeps the widget alive, so a later showWindow can show the same box again.
        hide();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace sev
