/*
 * Holds the window's commands and their pop-up menu. Actions are kept in an id hash for lookup and
 * in a list whose order decides which action a shared key runs. Menu entries are kept in a
 * separate list; each is either linked to an action or carries its own shortcut and handler. Key
 * presses go through findShortcut, which the dispatch and query methods share, and commands run
 * through runCommand with the owner window. Captions passed as text pointers are retranslated
 * through setLiveText or the language-change hook, so those pointers must outlive their entries.
 */
#include "ui/CommandMap.h"

#include "settings/VirtualKeys.h"
#include "ui/ErrorHandler.h"
#include "ui/Language.h"
#include "ui/QtEventLoop.h"

#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace sev {

QIcon commandIcon(int index)
{
    if (index < 0)
        return {};
    // The index is zero-padded to at least two digits: 5 gives ":/icons/05.svg", and 12 gives
    // ":/icons/12.svg".
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(index, 2, 10, QLatin1Char('0')));
}

QString menuText(const char *caption)
{
    if (!caption || !*caption)
        return {};
    return QCoreApplication::translate("sev::Menu", caption);
}

QString percentText(int percent)
{
    // Untranslated, 80 gives "%80"; a translation may put the sign on either side.
    return QCoreApplication::translate("sev::Menu", "%%1").arg(percent);
}

// The map and its menu are both children of the owner, so both are deleted with it.
CommandMap::CommandMap(QWidget *owner) : QObject(owner), m_owner(owner), m_menu(new QMenu(owner))
{
    m_menu->setObjectName(QStringLiteral("contextMenu"));
}

Action *CommandMap::add(const char *id, const char *caption, const char *category, quint16 shortcut,
                        int image)
{
    Action *a = add(id, menuText(caption), category, shortcut, image);
    // The lambda keeps the raw pointer, so the caption must live as long as the action does, as a
    // string literal does.
    if (caption && *caption)
        setLiveText(a, "caption", [caption] { return menuText(caption); });
    return a;
}

Action *CommandMap::add(const char *id, const QString &caption, const char *category, quint16 shortcut,
                        int image)
{
    auto *a = new Action(QString::fromLatin1(id), caption, QString::fromLatin1(category), this);
    a->setShortcut(shortcut);
    a->setImageIndex(image);
    // A second action with the same id replaces the first in the hash, but both stay in the list,
    // so both still answer keys.
    m_actions.insert(a->name(), a);
    m_actionList << a;
    return a;
}

QMenu *CommandMap::addSubMenu(QMenu *parent, const char *name, const char *caption, int image)
{
    // The text starts empty; setLiveText fills it and keeps it in the current language.
    QMenu *s = parent->addMenu(commandIcon(image), QString());
    setLiveText(s->menuAction(), "text", [caption] { return menuText(caption); });
    s->setObjectName(QString::fromLatin1(name));
    s->menuAction()->setObjectName(QString::fromLatin1(name));
    return s;
}

QAction *CommandMap::addEntry(QMenu *menu, const char *name, const char *caption, int image,
                              quint16 shortcut, std::function<void()> run)
{
    auto *qa = menu->addAction(commandIcon(image), QString());
    qa->setObjectName(QString::fromLatin1(name));
    m_menuEntries << MenuEntry{qa, nullptr, shortcut, std::move(run)};
    setLiveText(qa, "text", [caption, shortcut] {
        // Qt shows the text after the tab in the menu's shortcut column.
        return shortcut ? menuText(caption) + QLatin1Char('\t') + shortcutText(shortcut) : menuText(caption);
    });
    connect(qa, &QAction::triggered, this, [this, qa] { runEntry(qa); });
    return qa;
}

QAction *CommandMap::addEntry(QMenu *menu, const char *name, const QString &caption, int image,
                              quint16 shortcut, std::function<void()> run)
{
    auto *qa = menu->addAction(commandIcon(image), QString());
    qa->setObjectName(QString::fromLatin1(name));
    m_menuEntries << MenuEntry{qa, nullptr, shortcut, std::move(run)};
    qa->setText(shortcut ? caption + QLatin1Char('\t') + shortcutText(shortcut) : caption);
    connect(qa, &QAction::triggered, this, [this, qa] { runEntry(qa); });
    return qa;
}

QAction *CommandMap::addEntry(QMenu *menu, Action *linked, const char *ownCaption)
{
    auto *qa = menu->addAction(commandIcon(linked->imageIndex()), QString());
    qa->setObjectName(QStringLiteral("menu-") + linked->name());
    // A linked entry's own shortcut stays 0 and its handler stays empty, because findShortcut and
    // runEntry read the linked action instead.
    m_menuEntries << MenuEntry{qa, linked, 0, {}};
    auto sync = [qa, linked, ownCaption] {
        const QString caption = ownCaption && *ownCaption ? menuText(ownCaption) : linked->caption();
        qa->setText(linked->shortcut() ? caption + QLatin1Char('\t') + shortcutText(linked->shortcut())
                                       : caption);
        qa->setEnabled(linked->isEnabled());
    };
    // Runs once now, then again whenever the action or the language changes, so the entry's text
    // and enabled state track the action.
    sync();
    connect(linked, &Action::changed, qa, sync);
    onLanguageChange(qa, sync);
    connect(qa, &QAction::triggered, this, [this, qa] { runEntry(qa); });
    return qa;
}

void CommandMap::runEntry(QAction *qa)
{
    // Entries are matched by their QAction; a QAction that is not in the list runs nothing.
    for (const MenuEntry &e : std::as_const(m_menuEntries)) {
        if (e.qaction != qa)
            continue;
        runCommand(m_owner, [&e] {
            if (e.linked)
                e.linked->execute();
            else if (e.run)
                e.run();
        });
        return;
    }
}

CommandMap::ShortcutTarget CommandMap::findShortcut(PressedKey key) const
{
    auto matches = [key](const Action *a, quint16 shortcut) {
        // A null action, meaning an entry with its own handler, is compared with the label. A zero
        // value never matches, so a key with no reading is never bound.
        const quint16 value = a && a->oncePerPress() ? key.place : key.label;
        return value != 0 && shortcut == value;
    };
    // Pop-up menu entries first, then the actions in list order: the lower
    // note code wins a shared key.
    for (const MenuEntry &e : m_menuEntries)
        if (matches(e.linked, e.linked ? e.linked->shortcut() : e.shortcut))
            return {&e, nullptr};
    for (Action *a : m_actionList)
        if (matches(a, a->shortcut()))
            return {nullptr, a};
    return {};
}

bool CommandMap::dispatchKey(PressedKey key)
{
    const ShortcutTarget t = findShortcut(key);
    if (t.entry) {
        // A hidden or disabled entry takes the key but does not fire.
        if (t.entry->qaction->isEnabled())
            runEntry(t.entry->qaction);
        return true;
    }
    if (t.action) {
        // An action bound to the key runs whether or not a menu entry is visible.
        runCommand(m_owner, [a = t.action] { a->execute(); });
        return true;
    }
    return false;
}

bool CommandMap::isKeyBound(PressedKey key) const
{
    const ShortcutTarget t = findShortcut(key);
    return t.entry || t.action;
}

bool CommandMap::playsOncePerPress(PressedKey key) const
{
    const ShortcutTarget t = findShortcut(key);
    // A key taken by a menu entry answers false even when an action shares it, because entries are
    // checked first.
    return t.action && t.action->oncePerPress();
}

void CommandMap::run(const QString &id)
{
    // An id that is not in the hash is ignored.
    if (Action *a = action(id))
        runCommand(m_owner, [a] { a->execute(); });
}

void CommandMap::popup(const QPoint &globalPos)
{
    // exec blocks in a nested event loop; ModalScope covers that time, as it does for the dialogs.
    ModalScope modal;
    m_menu->exec(globalPos);
}

} // namespace sev
