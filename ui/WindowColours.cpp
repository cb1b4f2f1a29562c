/*
 * Keeps the main window's colours in fields and applies each one to its widget as it is set: the
 * panels through setBackground, the note list through its own colour setters, and the pad buttons
 * one by one through the buttons function. The button colours have no field and are read back from
 * the first button. pick maps a colour command id to that colour's getter, opens the colour dialog
 * at the current value, and passes the result to the matching setter. The dialog's custom colours
 * stay in m_custom for the object's lifetime.
 */
#include "ui/WindowColours.h"

#include "ui/ColorConv.h"
#include "ui/Dialogs.h"
#include "ui/NoteListView.h"
#include "ui/PadButton.h"
#include "ui/QtEventLoop.h"

#include <QByteArray>
#include <optional>

namespace sev {

void WindowColours::setWindowColor(TColor c)
{
    m_window = c;
    setBackground(m_w.window, c);
}

void WindowColours::setChangePanelColor(TColor c)
{
    m_changePanel = c;
    setBackground(m_w.changePanel, c);
}

void WindowColours::setMessagePanelColor(TColor c)
{
    m_messagePanel = c;
    setBackground(m_w.messagePanel, c);
}

void WindowColours::setPadColor(TColor c)
{
    m_pad = c;
    setBackground(m_w.pad, c);
}

void WindowColours::setListColor(TColor c)
{
    m_list = c;
    m_w.list->setBackgroundColor(toQColor(c));
}

void WindowColours::setListTextColor(TColor c)
{
    m_listText = c;
    m_w.list->setTextColor(toQColor(c));
}

// Both getters read the first button only, so they give the shared colour only while every button
// was set through the two setters below.
TColor WindowColours::buttonTextColor() const { return m_w.buttons().first()->textColor(); }
TColor WindowColours::buttonFaceColor() const { return m_w.buttons().first()->faceColor(); }

void WindowColours::setButtonsTextColor(TColor c)
{
    for (PadButton *b : m_w.buttons())
        b->setTextColor(c);
}

void WindowColours::setButtonsFaceColor(TColor c)
{
    for (PadButton *b : m_w.buttons())
        b->setFaceColor(c);
}

QList<QColor> &WindowColours::customColors()
{
    // Filled on first use only. After that, the list the dialog edited is returned as it is, so
    // the user's custom colours carry over from one dialog to the next.
    if (m_custom.isEmpty()) {
        // Blue, green, red as the dialog stores them.
        static const char *const bgr[16] = {"C2D1D1", "74D6F5", "BDC5C6", "A56D3A", "98BFE7", "7EB858",
                                            "B3B5BD", "BFB3E3", "16BEC2", "8C8C8C", "FFA54A", "9D4F00",
                                            "77BBFF", "D20000", "97A330", "8E8744"};
        for (const char *v : bgr) {
            // Each entry is hex text with blue in the high byte: a value 0x112233 gives red 0x33,
            // green 0x22 and blue 0x11.
            const uint x = QByteArray(v).toUInt(nullptr, 16);
            m_custom << QColor(x & 0xFF, (x >> 8) & 0xFF, (x >> 16) & 0xFF);
        }
    }
    return m_custom;
}

TColor WindowColours::pickColor(TColor start, QWidget *dialogParent)
{
    std::optional<QColor> picked;
    {
        // The scope closes as soon as the dialog returns, before the result is converted.
        ModalScope modal;
        picked = dialogs().chooseColor(dialogParent, toQColor(start), customColors());
    }
    // Cancel gives the starting colour back, unchanged.
    return picked ? fromQColor(*picked) : start;
}

const QList<QString> &WindowColours::commandIds()
{
    static const QList<QString> ids = {
        QStringLiteral("colour-frame"),       QStringLiteral("colour-messages"),
        QStringLiteral("colour-pad"),         QStringLiteral("colour-button-text"),
        QStringLiteral("colour-button-face"), QStringLiteral("colour-list"),
        QStringLiteral("colour-list-text"),
    };
    return ids;
}

bool WindowColours::pick(const QString &id, QWidget *dialogParent)
{
    // Only the frame command returns true. Every other known id returns false, and an unknown id
    // changes nothing and also returns false.
    if (id == QLatin1String("colour-frame")) {
        setWindowColor(pickColor(windowColor(), dialogParent));
        return true;
    }
    if (id == QLatin1String("colour-messages")) {
        // The change panel and the message panel share one colour.
        const TColor c = pickColor(messagePanelColor(), dialogParent);
        setChangePanelColor(c);
        setMessagePanelColor(c);
    } else if (id == QLatin1String("colour-pad")) {
        setPadColor(pickColor(padColor(), dialogParent));
    } else if (id == QLatin1String("colour-button-text")) {
        setButtonsTextColor(pickColor(buttonTextColor(), dialogParent));
    } else if (id == QLatin1String("colour-button-face")) {
        setButtonsFaceColor(pickColor(buttonFaceColor(), dialogParent));
    } else if (id == QLatin1String("colour-list")) {
        setListColor(pickColor(listColor(), dialogParent));
    } else if (id == QLatin1String("colour-list-text")) {
        setListTextColor(pickColor(listTextColor(), dialogParent));
    }
    return false;
}

void WindowColours::setDefaults()
{
    setPadColor(0x00C2D1D1);
    setWindowColor(0x00FF8000);
    setChangePanelColor(0x00BDC5C6);
    setMessagePanelColor(0x00BDC5C6);
    setListColor(0x00BDC5C6);
    setListTextColor(clBlack);
    setButtonsFaceColor(0x00C2D1D1);
    setButtonsTextColor(0x00A56E3A);
}

} // namespace sev
