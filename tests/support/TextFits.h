#pragma once
// Whether every text a window shows fits the widget that shows it: labels,
// buttons, check boxes, tool buttons, group boxes and the window's title.
// Give it a top-level widget (shown, so that layouts have run); it walks the
// visible widgets below it and returns one line per text that would be cut
// off or elided, naming the widget, the text and the widths. Empty: all fit.
//
// Widths are what the widget's own font draws (QFontMetrics) against the room
// the widget leaves for text: its contents rectangle less the style's margins
// for labels, the style's contents rectangle for buttons and check boxes, the
// inside of the frame for the program's own painted buttons. A window title
// needs the width of the title in the title bar's font plus the title bar's
// icon and buttons; without a window manager to ask, that is estimated from
// the application's bold font (see titleWidthNeeded).
#include "ui/PadButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace sevtest {

// The text as drawn: mnemonic ampersands gone, "&&" a single "&".
inline QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

inline int lineCount(const QString &text)
{
    return int(text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).size());
}

// Room a window manager's title bar takes besides the title: the window's
// icon and up to three buttons, with their spacing.
constexpr int kTitleBarExtras = 100;

inline int titleWidthNeeded(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

inline QString describe(const QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char('#') + w->objectName();
    return name;
}

inline QString textsThatDoNotFit(const QWidget *top)
{
    QStringList faults;
    const auto fault = [&faults](const QWidget *w, const QString &text, int needed, int room) {
        faults << QStringLiteral("%1 \"%2\": needs %3, has %4").arg(describe(w), text).arg(needed).arg(room);
    };

    if (!top->windowTitle().isEmpty() && top->isWindow()
        && !(top->windowFlags() & Qt::FramelessWindowHint)) {
        const int needed = titleWidthNeeded(top->windowTitle());
        const int room = top->frameGeometry().width();
        if (needed > room)
            fault(top, QStringLiteral("title: ") + top->windowTitle(), needed, room);
    }

    QList<const QWidget *> widgets;
    for (const QWidget *w : top->findChildren<QWidget *>())
        if (w->isVisibleTo(top) && w->window() == top)
            widgets << w;

    for (const QWidget *w : widgets) {
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            const QString text = label->text();
            if (text.isEmpty())
                continue;
            QRect room = label->contentsRect();
            const int margin = label->margin() + std::max(0, label->indent());
            room.adjust(margin, margin, -margin, -margin);
            const bool rich = label->textFormat() == Qt::RichText
                              || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (rich || label->wordWrap()) {
                // Wrapped text: all of it must fit the height at this width.
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                if (rich)
                    doc.setHtml(text);
                else
                    doc.setPlainText(text);
                doc.setTextWidth(room.width());
                const int height = int(std::ceil(doc.size().height()));
                if (height > room.height())
                    fault(w, text, height, room.height());
                if (!label->wordWrap() && int(std::ceil(doc.idealWidth())) > room.width())
                    fault(w, text, int(std::ceil(doc.idealWidth())), room.width());
                continue;
            }
            const QFontMetrics fm = label->fontMetrics();
            const QString shown = label->textFormat() == Qt::PlainText ? text : shownText(text);
            const int width = widestLine(fm, shown);
            if (width > room.width())
                fault(w, shown, width, room.width());
            const int height = lineCount(shown) * fm.height();
            if (height > room.height())
                fault(w, shown + QStringLiteral(" (height)"), height, room.height());
            continue;
        }
        if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
            const int width = box->fontMetrics().horizontalAdvance(shownText(box->title()));
            if (!box->title().isEmpty() && width > box->width())
                fault(w, box->title(), width, box->width());
            continue;
        }
        const auto *button = qobject_cast<const QAbstractButton *>(w);
        if (!button || button->text().isEmpty())
            continue;
        const QString shown = shownText(button->text());
        const QFontMetrics fm = button->fontMetrics();
        int needed = widestLine(fm, shown);
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        int roomWidth = button->width();
        int roomHeight = button->height();
        if (qobject_cast<const sev::PadButton *>(w)) {
            // Painted by the program: a frame of up to two pixels, and the
            // caption moves one pixel when pressed or embossed.
            roomWidth -= 2 * 2 + 2;
            roomHeight -= 2 * 2;
        } else if (const auto *push = qobject_cast<const QPushButton *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            opt.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
            const QRect r = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
            const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, push);
            roomWidth = r.width() - margin;
            roomHeight = r.height();
        } else if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            const bool check = qobject_cast<const QCheckBox *>(w) != nullptr;
            const QRect r = button->style()->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
            roomWidth = r.width();
            roomHeight = r.height();
        } else if (qobject_cast<const QToolButton *>(w)) {
            // The style draws the label inside the button's frame; an icon
            // beside the text takes its width and four pixels.
            const auto *tool = static_cast<const QToolButton *>(w);
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
            roomWidth -= 2 * frame;
            roomHeight -= 2 * frame;
            if (tool->toolButtonStyle() != Qt::ToolButtonTextBesideIcon && !button->icon().isNull())
                needed -= button->iconSize().width() + 4;
        }
        if (needed > roomWidth)
            fault(w, shown, needed, roomWidth);
        const int height = lineCount(shown) * fm.height();
        if (height > roomHeight + 2) // a line's leading may overlap the frame
            fault(w, shown + QStringLiteral(" (height)"), height, roomHeight);
    }
    return faults.join(QLatin1Char('\n'));
}

} // namespace sevtest
