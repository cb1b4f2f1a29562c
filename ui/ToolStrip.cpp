/*
 * Lays out tool buttons and separators in one row, left to right in the order they were added.
 * Adding a button or separator, or changing a button's visibility, calls relayout. relayout gives
 * each shown button the running x, its own width and the strip's full height.
 */
#include "ui/ToolStrip.h"

#include <QToolButton>

namespace sev {

ToolStrip::ToolStrip(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void ToolStrip::addButton(QToolButton *button)
{
    button->setParent(this);
    m_items.append({button});
    relayout();
}

void ToolStrip::addSeparator()
{
    m_items.append({nullptr});
    relayout();
}

void ToolStrip::setButtonVisible(QToolButton *button, bool visible)
{
    button->setVisible(visible);
    relayout();
}

QList<QToolButton *> ToolStrip::buttons() const
{
    QList<QToolButton *> list;
    for (const Item &i : m_items)
        if (i.button)
            list << i.button;
    return list;
}

void ToolStrip::relayout()
{
    int x = 0;
    for (const Item &i : m_items) {
        // A null button marks a separator. It adds m_separatorWidth to x even when the buttons on
        // both sides of it are hidden.
        if (!i.button) {
            x += m_separatorWidth;
            continue;
        }
        if (i.button->isHidden())
            continue;
        i.button->setGeometry(x, 0, i.button->width(), height());
        x += i.button->width();
    }
}

} // namespace sev
