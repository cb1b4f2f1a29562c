#include "ui/ViewCommands.h"

#include "ui/ChangePanel.h"
#include "ui/CommandMap.h"
#include "ui/MainWindow.h"
#include "ui/NoteListView.h"
#include "ui/PlaybackCommands.h"
#include "ui/ToolStrip.h"
#include "ui/ViewScale.h"
#include "ui/WindowFrame.h"
#include "ui/WindowPlacement.h"

#include <QMenu>
#include <QToolButton>

namespace sev {

namespace {

const char *kPointSize = "sevPointSize";

// Fonts are kept in points (as the designed pixel heights at 96 dpi), so a
// round trip through another scale comes back to the same size.
int pointsOf(const QFont &f)
{
    return pointsFromPixels(f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0);
}

// Notes every control's size before any is scaled. A control whose font is
// its container's would otherwise be read after the container grew and grow
// again: where fonts pass to children (no style sheet loaded), the tool bar's
// captions came out four times too large at 200 %.
void rememberFontSizes(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets)
        if (w->window() == window && !w->property(kPointSize).isValid())
            w->setProperty(kPointSize, pointsOf(w->font()));
}

void scaleFont(QWidget *w, int m, int d)
{
    QFont f = w->font();
    QVariant stored = w->property(kPointSize);
    int pt = stored.isValid() ? stored.toInt() : pointsOf(f);
    pt = mulDiv(pt, m, d);
    w->setProperty(kPointSize, pt);
    f.setPixelSize(pixelsFromPoints(pt));
    w->setFont(f);
}

} // namespace

ViewCommands::ViewCommands(MainWindow &window) : QObject(&window), m_w(window)
{
    wire();
}

void ViewCommands::wire()
{
    for (const QString &id : WindowColours::commandIds())
        m_w.action(id)->setHandler([this, id] { runColourCommand(id); });
    m_w.action(QStringLiteral("colour-defaults"))->setHandler([this] { setDefaultColours(); });
    m_w.action(QStringLiteral("window-height"))->setHandler([this] { toggleWindowHeight(); });
    m_w.action(QStringLiteral("scale-100"))->setHandler([this] { resetViewScale(); });
    for (int p : kViewScales)
        m_w.action(scaleActionId(p))->setHandler([this, p] { setViewScale(p); });
    connect(&m_w.frame(), &WindowFrame::settled, this, [this] { centreOnScreen(); });
}

void ViewCommands::scaleControls(QWidget *container, int m, int d)
{
    const MainWindowWidgets &ui = m_w.ui();
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || w == static_cast<QWidget *>(m_w.commands().menu()))
            continue;
        w->setGeometry(scaleRect(w->geometry(), m, d));
        scaleFont(w, m, d);
        // Containers laid out by hand: their controls scale with them.
        if (w == ui.pad || w == ui.toolBarFrame || w == ui.changePanel || w == ui.messagePanel)
            scaleControls(w, m, d);
    }
}

void ViewCommands::scaleBy(int m, int d)
{
    const MainWindowWidgets &ui = m_w.ui();
    const bool wasVisible = m_w.isVisible();
    const QPoint topLeft = m_w.pos();
    if (wasVisible)
        m_w.hide();
    rememberFontSizes(&m_w);
    scaleControls(&m_w, m, d);
    for (QToolButton *b : ui.toolBar->buttons()) {
        scaleFont(b, m, d);
        b->resize(mulDiv(b->width(), m, d), ui.toolBar->height());
    }
    ui.toolBar->setSeparatorWidth(mulDiv(ui.toolBar->separatorWidth(), m, d));
    scaleFont(&m_w, m, d);
    // The list's lines grow with its font, or scaled text would overlap.
    ui.noteListView->setLineHeight(mulDiv(ui.noteListView->lineHeight(), m, d));
    m_w.setFixedSize(mulDiv(m_w.width(), m, d), mulDiv(m_w.height(), m, d));
    m_w.frame().scaled(m, d);
    if (canPlaceWindows())
        m_w.move(topLeft);
    if (wasVisible)
        m_w.show();
}

void ViewCommands::centreOnScreen()
{
    sev::centreOnScreen(&m_w);
}

void ViewCommands::setViewScale(int percent)
{
    WindowState &window = m_w.ownState();
    if (window.ScaleApplied)
        resetViewScale();
    scaleBy(percent, 100);
    window.ViewScale = percent;
    centreOnScreen();
}

void ViewCommands::resetViewScale()
{
    WindowState &window = m_w.ownState();
    for (int v : kViewScales) {
        if (window.ViewScale == v) {
            scaleBy(100, v);
            window.ViewScale = 0;
        }
    }
    centreOnScreen();
}

void ViewCommands::toggleWindowHeight()
{
    if (m_w.ownState().ViewScale != 0)
        return;
    const int h = m_w.outerSize().height();
    if (h > 26)
        m_savedHeight = QString::number(h);
    else if (!m_savedHeight.isEmpty())
        m_w.setOuterSize(m_w.outerSize().width(), m_savedHeight.toInt());
}

// ---------------------------------------------------------------- colours

void ViewCommands::repaintFrame()
{
    const QSize s = m_w.outerSize();
    m_w.setOuterSize(s.width(), s.height() + 1);
    m_w.setOuterSize(s.width(), s.height());
    m_w.update();
}

void ViewCommands::runColourCommand(const QString &id)
{
    m_w.playback().stopRecording();
    if (m_w.colours().pick(id, &m_w))
        repaintFrame();
}

void ViewCommands::setDefaultColours()
{
    m_w.playback().stopRecording();
    m_w.colours().setDefaults();
    repaintFrame();
}

} // namespace sev
