// The view scale and the colour commands of the main window.
#include "ui/MainWindow.h"

#include "ui/ChangePanel.h"
#include "ui/ColorConv.h"
#include "ui/Dialogs.h"
#include "ui/NoteListView.h"
#include "ui/QtEventLoop.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QMenu>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include "ui/ToolStrip.h"
#include "ui/ViewScale.h"
#include <QToolButton>
#include <cmath>

namespace sev {

namespace {

// The widget property under which scaleFont keeps the font size in points between scalings.
const char *kPointSize = "sevPointSize";

// Fonts are kept in points (as the designed pixel heights at 96 dpi), so a
// round trip through another scale comes back to the same size.
void scaleFont(QWidget *w, int m, int d)
{
    QFont f = w->font();
    QVariant stored = w->property(kPointSize);
    // Only the first scaling derives the points from the font, using its pixel size or else its
    // point size at 96 dpi (9 pt gives 12 px); later ones read the stored value, so rounding does
    // not build up.
    int pt = stored.isValid() ? stored.toInt()
                              : pointsFromPixels(f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0);
    pt = mulDiv(pt, m, d);
    w->setProperty(kPointSize, pt);
    f.setPixelSize(pixelsFromPoints(pt));
    w->setFont(f);
}

} // namespace

void MainWindow::scaleControls(QWidget *container, int m, int d)
{
    // Only direct children are scaled; top-level windows and the command menu are skipped, and
    // only the four hand-laid containers are entered.
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || w == static_cast<QWidget *>(m_commands->menu()))
            continue;
        w->setGeometry(scaleRect(w->geometry(), m, d));
        scaleFont(w, m, d);
        // Containers laid out by hand: their controls scale with them.
        if (w == m_ui.pad || w == m_ui.toolBarFrame || w == m_ui.changePanel || w == m_ui.messagePanel)
            scaleControls(w, m, d);
    }
}

void MainWindow::scaleBy(int m, int d)
{
    // The window is hidden while its controls change size and shown again at its old position
    // where windows can be placed.
    const bool wasVisible = isVisible();
    const QPoint topLeft = pos();
    if (wasVisible)
        hide();
    scaleControls(this, m, d);
    for (QToolButton *b : m_ui.toolBar->buttons()) {
        scaleFont(b, m, d);
        b->resize(mulDiv(b->width(), m, d), m_ui.toolBar->height());
    }
    m_ui.toolBar->setSeparatorWidth(mulDiv(m_ui.toolBar->separatorWidth(), m, d));
    scaleFont(this, m, d);
    // The list's lines grow with its font, or scaled text would overlap.
    m_ui.noteListView->setLineHeight(mulDiv(m_ui.noteListView->lineHeight(), m, d));
    setFixedSize(mulDiv(width(), m, d), mulDiv(height(), m, d));
    // Until the frame is known, each scale is recorded so that frameBecameKnown can apply it to
    // the outer size asked for.
    if (!m_frameKnown)
        m_pendingScales.append({m, d});
    if (canPlaceWindows())
        move(topLeft);
    if (wasVisible)
        show();
}

void MainWindow::frameBecameKnown(const QMargins &f)
{
    if (m_frameKnown)
        return;
    // Runs once; an outer size of 800x600 with frames of 8, 8, 31 and 8 gives a client of 784x561,
    // and one pending scale of 150/100 makes it 1176x841.
    m_frameKnown = true;
    if (m_pendingOuter.isEmpty())
        return;
    // The client is the outer size asked for less the frame, scaled as the
    // scale commands since then have scaled it.
    QSize client = m_pendingOuter - QSize(f.left() + f.right(), f.top() + f.bottom());
    for (const auto &[m, d] : std::as_const(m_pendingScales))
        client = QSize(mulDiv(client.width(), m, d), mulDiv(client.height(), m, d));
    m_pendingOuter = QSize();
    m_pendingScales.clear();
    if (client == size())
        return;
    setFixedSize(client);
    fitClientArea();
    centreOnScreen();
}

void MainWindow::centreOnScreen()
{
    sev::centreOnScreen(this);
}

void MainWindow::setViewScale(int percent)
{
    // A scale already applied is undone first, so the new percent is reached from 100.
    if (m_window.ScaleApplied)
        resetViewScale();
    scaleBy(percent, 100);
    m_window.ViewScale = percent;
    centreOnScreen();
}

void MainWindow::resetViewScale()
{
    // With ViewScale at 125 this scales by 100/125; a value not in kViewScales, such as 0, scales
    // nothing, but the window is still centred.
    for (int v : kViewScales) {
        if (m_window.ViewScale == v) {
            scaleBy(100, v);
            m_window.ViewScale = 0;
        }
    }
    centreOnScreen();
}

void MainWindow::toggleWindowHeight()
{
    // Works only at the unscaled view; a height above 26 is stored, and a height of 26 or less is
    // set back to the stored one.
    if (m_window.ViewScale != 0)
        return;
    const int h = outerSize().height();
    if (h > 26)
        m_savedHeight = QString::number(h);
    else if (!m_savedHeight.isEmpty())
        setOuterSize(outerSize().width(), m_savedHeight.toInt());
}

// ---------------------------------------------------------------- colours

void MainWindow::repaintFrame()
{
    const QSize s = outerSize();
    // The one-pixel resize and back puts the frame through a resize so it is redrawn in the new
    // colours, and update() then repaints the client.
    setOuterSize(s.width(), s.height() + 1);
    setOuterSize(s.width(), s.height());
    update();
}

void MainWindow::runColourCommand(const QString &id)
{
    stopRecording();
    // The frame is redrawn only when pick reports a colour chosen.
    if (m_colours->pick(id, this))
        repaintFrame();
}

void MainWindow::setDefaultColours()
{
    stopRecording();
    m_colours->setDefaults();
    repaintFrame();
}

void MainWindow::setTimeCaptions(std::int32_t step)
{
    const TimeCaptions t = timeCaptions(step);
    action(QStringLiteral("pause-plus"))->setCaption(t.pausePlus);
    action(QStringLiteral("pause-minus"))->setCaption(t.pauseMinus);
    action(QStringLiteral("all-pauses-plus"))->setCaption(t.allPausesPlus);
    action(QStringLiteral("all-pauses-minus"))->setCaption(t.allPausesMinus);
}

void MainWindow::wireViewCommands()
{
    for (const QString &id : WindowColours::commandIds())
        action(id)->setHandler([this, id] { runColourCommand(id); });
    action(QStringLiteral("colour-defaults"))->setHandler([this] { setDefaultColours(); });
    action(QStringLiteral("window-height"))->setHandler([this] { toggleWindowHeight(); });
    action(QStringLiteral("scale-100"))->setHandler([this] { resetViewScale(); });
    for (int p : kViewScales)
        action(scaleActionId(p))->setHandler([this, p] { setViewScale(p); });
}

} // namespace sev
