// The window's colours as stored values (system colours stay system colours).
#include "ui/MainWindow.h"

#include "ui/ChangePanel.h"
#include "ui/ColorConv.h"
#include "ui/NoteListView.h"

#include <QFrame>

namespace sev {

void MainWindow::setWindowColor(TColor c)
{
    m_windowColor = c;
    setBackground(this, c);
}

void MainWindow::setChangePanelColor(TColor c)
{
    m_changePanelColor = c;
    setBackground(m_ui.changePanel, c);
}

void MainWindow::setMessagePanelColor(TColor c)
{
    m_messagePanelColor = c;
    setBackground(m_ui.messagePanel, c);
}

void MainWindow::setPadColor(TColor c)
{
    m_padColor = c;
    setBackground(m_ui.pad, c);
}

void MainWindow::setListColor(TColor c)
{
    m_listColor = c;
    m_ui.noteListView->setBackgroundColor(toQColor(c));
}

void MainWindow::setListTextColor(TColor c)
{
    m_listTextColor = c;
    m_ui.noteListView->setTextColor(toQColor(c));
}

TColor MainWindow::noteButtonTextColor() const { return m_ui.noteButtons[0]->textColor(); }
TColor MainWindow::noteButtonFaceColor() const { return m_ui.noteButtons[0]->faceColor(); }

void MainWindow::setAllButtonsTextColor(TColor c)
{
    for (PadButton *b : allPadButtons())
        b->setTextColor(c);
}

void MainWindow::setAllButtonsFaceColor(TColor c)
{
    for (PadButton *b : allPadButtons())
        b->setFaceColor(c);
}

void MainWindow::setTimeCaptions(std::int32_t step)
{
    const TimeCaptions t = timeCaptions(step);
    action(QStringLiteral("pause-plus"))->setCaption(t.pausePlus);
    action(QStringLiteral("pause-minus"))->setCaption(t.pauseMinus);
    action(QStringLiteral("all-pauses-plus"))->setCaption(t.allPausesPlus);
    action(QStringLiteral("all-pauses-minus"))->setCaption(t.allPausesMinus);
}

} // namespace sev
