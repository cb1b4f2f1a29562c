// The window's colours as stored values (system colours stay system colours).
#include "ui/Unit1.h"

#include "ui/ColorConv.h"
#include "ui/NoteListView.h"

#include <QFrame>

namespace sev {

// Stores the value before painting, so windowColor() later returns exactly the TColor that was
// set, even when it is a system colour.
void TForm1::setWindowColor(TColor c)
{
    m_windowColor = c;
    setBackground(this, c);
}

void TForm1::setPanel1Color(TColor c)
{
    m_panel1Color = c;
    setBackground(Panel1, c);
}

void TForm1::setPanel2Color(TColor c)
{
    m_panel2Color = c;
    setBackground(Panel2, c);
}

void TForm1::setKontrollerColor(TColor c)
{
    m_kontrollerColor = c;
    setBackground(Kontroller, c);
}

void TForm1::setListColor(TColor c)
{
    m_listColor = c;
    // The list view takes a QColor, so only the painted colour is converted; the stored value
    // stays a TColor for the settings store.
    ListBox1->setBackgroundColor(toQColor(c));
}

void TForm1::setListTextColor(TColor c)
{
    m_listTextColor = c;
    ListBox1->setTextColor(toQColor(c));
}

// Both getters read back from the first note button only, so N[0] must already exist when the
// settings store asks.
TColor TForm1::noteButtonTextColor() const { return N[0]->textColor(); }
TColor TForm1::noteButtonFaceColor() const { return N[0]->faceColor(); }

void TForm1::setAllButtonsTextColor(TColor c)
{
    // Every button from allRzButtons() gets the same value, which is why reading N[0] above can
    // stand for all of them.
    for (RzButton *b : allRzButtons())
        b->setTextColor(c);
}

void TForm1::setAllButtonsFaceColor(TColor c)
{
    for (RzButton *b : allRzButtons())
        b->setFaceColor(c);
}

void TForm1::setTimeCaptions(std::int32_t step)
{
    // Relabels the four time-shift actions from the step; their menu entries pick up the new
    // captions through the Action::changed link made in addMenuEntry.
    const TimeCaptions t = timeCaptions(step);
    action(QStringLiteral("mn1"))->setCaption(t.mn1);
    action(QStringLiteral("mn2"))->setCaption(t.mn2);
    action(QStringLiteral("mnt1"))->setCaption(t.mnt1);
    action(QStringLiteral("mnt2"))->setCaption(t.mnt2);
}

} // namespace sev
