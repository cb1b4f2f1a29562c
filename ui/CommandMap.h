#pragma once
// The window's commands: the action list (in the order that decides which
// command a shared key runs), the pop-up menu whose entries run actions or
// their own handlers, and the lookup from a shortcut value to a command.
#include "ui/Action.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace sev {

// The tool bar and menu image of an index (none for a negative index).
QIcon commandIcon(int imageIndex);

// A caption of the menu in the interface's language.
QString menuText(const char *caption);
// A percentage as the interface's language writes it ("%80", "80%").
QString percentText(int percent);

class CommandMap : public QObject {
    Q_OBJECT
public:
    // owner: the window the pop-up menu belongs to and that error reports name.
    explicit CommandMap(QWidget *owner);

    // Captions are the program's Turkish texts as written in the code, marked
    // with QT_TRANSLATE_NOOP("sev::Menu", ...): the menu shows them in the
    // interface's language and follows its changes.
    Action *add(const char *id, const char *caption, const char *category, quint16 shortcut = 0,
                int image = -1);
    // A caption shown as it is in every language (a note's name).
    Action *add(const char *id, const QString &caption, const char *category, quint16 shortcut = 0,
                int image = -1);
    Action *action(const QString &id) const { return m_actions.value(id); }
    const QList<Action *> &actions() const { return m_actionList; }

    QMenu *menu() const { return m_menu; }
    QMenu *addSubMenu(QMenu *parent, const char *name, const char *caption, int image);
    // An entry with its own caption, shortcut and handler.
    QAction *addEntry(QMenu *menu, const char *name, const char *caption, int image, quint16 shortcut,
                      std::function<void()> run);
    // An entry whose caption is shown as it is (a name, a number); the caller
    // may make it follow the language (setLiveText on its "text").
    QAction *addEntry(QMenu *menu, const char *name, const QString &caption, int image, quint16 shortcut,
                      std::function<void()> run);
    // An entry that shows and runs an action (named "menu-" + the action's id).
    QAction *addEntry(QMenu *menu, Action *linked, const char *ownCaption = nullptr);

    // A key press read both ways (settings/VirtualKeys.h): as a command
    // shortcut, by its label, and as a note key, by its place. Actions that
    // run once per press (the notes) answer to the place, the rest and the
    // pop-up menu's own entries to the label.
    struct PressedKey {
        quint16 label = 0;
        quint16 place = 0;
    };
    // Runs the command bound to a key: pop-up menu entries first, then the
    // actions in list order. False when nothing matched.
    bool dispatchKey(PressedKey key);
    bool isKeyBound(PressedKey key) const;
    // The key runs an action that a held key runs only once (a note).
    bool playsOncePerPress(PressedKey key) const;
    // The same for a value that reads the same both ways.
    bool dispatchShortcut(quint16 value) { return dispatchKey({value, value}); }
    bool isShortcutBound(quint16 value) const { return isKeyBound({value, value}); }
    // Runs an action as the menu would: through the general error handler.
    void run(const QString &id);
    void popup(const QPoint &globalPos);

private:
    struct MenuEntry {
        QAction *qaction;
        Action *linked;              // entry linked to an action, or
        quint16 shortcut;            // its own shortcut and handler
        std::function<void()> run;
    };
    struct ShortcutTarget {
        const MenuEntry *entry = nullptr;
        Action *action = nullptr;
    };
    ShortcutTarget findShortcut(PressedKey key) const;
    void runEntry(QAction *qa);

    QWidget *m_owner;
    QMenu *m_menu;
    QHash<QString, Action *> m_actions;
    QList<Action *> m_actionList;
    QList<MenuEntry> m_menuEntries;
};

} // namespace sev
