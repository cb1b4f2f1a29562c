/*
 * Each setter stores its value and emits changed so linked widgets refresh; caption, shortcut and
 * enabled return early on an unchanged value, while setHandler always emits, since a handler's
 * presence changes isEnabled.
 */
#include "ui/Action.h"

namespace sev {

Action::Action(const QString &name, const QString &caption, const QString &category, QObject *parent)
    : QObject(parent), m_caption(caption), m_category(category)
{
    setObjectName(name);
}

void Action::setCaption(const QString &c)
{
    if (m_caption == c)
        return;
    m_caption = c;
    emit changed();
}

void Action::setShortcut(quint16 s)
{
    if (m_shortcut == s)
        return;
    m_shortcut = s;
    emit changed();
}

void Action::setHandler(std::function<void()> h)
{
    m_handler = std::move(h);
    emit changed();
}

void Action::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    emit changed();
}

bool Action::execute()
{
    // isEnabled is false without a handler, so an empty m_handler is never called.
    if (!isEnabled())
        return false;
    m_handler();
    return true;
}

} // namespace sev
