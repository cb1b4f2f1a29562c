#pragma once
// The main window's stored colours: what the settings keep, the colour
// commands change and the widgets show. System colours stay system colours,
// so a stored "clBtnFace" follows the desktop's theme.
#include "base/Color.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace sev {

class NoteListView;
class PadButton;

// The widgets that carry a stored colour.
struct ColouredWidgets {
    QWidget *window = nullptr;
    QWidget *changePanel = nullptr;
    QWidget *messagePanel = nullptr;
    QWidget *pad = nullptr;
    NoteListView *list = nullptr;
    // Every pad button the button colour commands reach; the first is a note
    // button, whose colours stand for all of them.
    std::function<QList<PadButton *>()> buttons;
};

class WindowColours {
public:
    explicit WindowColours(ColouredWidgets widgets) : m_w(std::move(widgets)) {}

    TColor windowColor() const { return m_window; }
    void setWindowColor(TColor c);
    TColor changePanelColor() const { return m_changePanel; }
    void setChangePanelColor(TColor c);
    TColor messagePanelColor() const { return m_messagePanel; }
    void setMessagePanelColor(TColor c);
    TColor padColor() const { return m_pad; }
    void setPadColor(TColor c);
    TColor listColor() const { return m_list; }
    void setListColor(TColor c);
    TColor listTextColor() const { return m_listText; }
    void setListTextColor(TColor c);
    TColor buttonTextColor() const;
    TColor buttonFaceColor() const;
    void setButtonsTextColor(TColor c);
    void setButtonsFaceColor(TColor c);

    // The colour dialog's sixteen custom colours, kept while the program runs.
    QList<QColor> &customColors();

    // Lets the user pick the colour a colour command names (ids "colour-…")
    // in the colour dialog; cancel keeps it. True when the window's own
    // colour changed, which the frame shows only after a repaint.
    bool pick(const QString &commandId, QWidget *dialogParent);
    // The program's own colour scheme.
    void setDefaults();

    // Ids of the commands `pick` takes, in menu order.
    static const QList<QString> &commandIds();

private:
    TColor pickColor(TColor start, QWidget *dialogParent);

    ColouredWidgets m_w;
    QList<QColor> m_custom;
    TColor m_window = clBtnFace;
    TColor m_changePanel = clBtnFace;
    TColor m_messagePanel = clBtnFace;
    TColor m_pad = clSilver;
    TColor m_list = 13154717;
    TColor m_listText = clWindowText;
};

} // namespace sev
