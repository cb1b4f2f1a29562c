#pragma once
// Every text a user can read in a window: what its widgets and menus show,
// their hints and titles, gathered through the accessibility interfaces (what
// a screen reader hears) and the widgets' own text properties (what is drawn).
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace sevtest {

struct SeenText {
    QString where; // object name or class, for the failure message
    QString text;
};

inline void gatherAccessible(QAccessibleInterface *node, QList<SeenText> &out, int depth = 0)
{
    if (!node || depth > 40)
        return;
    const QString where = node->object() ? node->object()->objectName() : QString();
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Help})
        if (const QString t = node->text(kind); !t.isEmpty())
            out.append({where, t});
    for (int i = 0; i < node->childCount(); ++i)
        gatherAccessible(node->child(i), out, depth + 1);
}

inline void gatherAction(QAction *a, QList<SeenText> &out)
{
    if (!a->text().isEmpty())
        out.append({a->objectName(), a->text()});
    if (!a->toolTip().isEmpty() && a->toolTip() != a->text())
        out.append({a->objectName() + QStringLiteral(" (hint)"), a->toolTip()});
    if (QMenu *sub = a->menu())
        for (QAction *child : sub->actions())
            gatherAction(child, out);
}

// The texts of `top` and every widget in it, its menus' entries included.
inline QList<SeenText> visibleTexts(QWidget *top)
{
    QList<SeenText> out;
    gatherAccessible(QAccessible::queryAccessibleInterface(top), out);
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        const QString where = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        if (w->isWindow() && !w->windowTitle().isEmpty())
            out.append({where + QStringLiteral(" (title)"), w->windowTitle()});
        if (!w->toolTip().isEmpty())
            out.append({where + QStringLiteral(" (hint)"), w->toolTip()});
        if (auto *l = qobject_cast<QLabel *>(w))
            out.append({where, l->text()});
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out.append({where, b->text()});
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            out.append({where, g->title()});
        else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            out.append({where, e->toPlainText()});
        else if (auto *e = qobject_cast<QTextEdit *>(w))
            out.append({where, e->toPlainText()});
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            out.append({where + QStringLiteral(" (placeholder)"), e->placeholderText()});
        if (auto *m = qobject_cast<QMenu *>(w))
            for (QAction *a : m->actions())
                gatherAction(a, out);
    }
    return out;
}

// The letters only Turkish has among the Latin ones, and the instrument's note
// names and the usul names, which keep their Turkish spelling in every language.
inline bool hasTurkishLetters(QString text)
{
    static const char *const noteNames[] = {"DO-K", "RE-İ", "DO-İ", "SOL-K", "SOLID", "SOL-", "Mİ-2", "DO-1",
                                            "BİTİŞ", "Mİ", "Sİ", "RE", "FA", "LA"};
    static const char *const usulNames[] = {"Düyek", "Yürük Semai", "Türk Aksağı", "Ağır Aksak"};
    for (const char *n : noteNames)
        text.remove(QString::fromUtf8(n));
    for (const char *n : usulNames)
        text.remove(QString::fromUtf8(n));
    // The language menu names each language in its own words, so that a
    // user who cannot read the other finds it.
    if (text == QString::fromUtf8("Türkçe"))
        return false;
    static const QString turkish = QString::fromUtf8("çğıİöşüÇĞÖŞÜ");
    for (QChar c : text)
        if (turkish.contains(c))
            return true;
    return false;
}

} // namespace sevtest
