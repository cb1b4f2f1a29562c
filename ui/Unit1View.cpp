// Colours and view scale of the main window.
#include "ui/Unit1.h"

#include "ui/ColorConv.h"
#include "ui/Dialogs.h"
#include "ui/NoteListView.h"
#include "ui/QtEventPump.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QMenu>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include "ui/ToolStrip.h"
#include <QToolButton>
#include <cmath>

namespace sev {

namespace {

// Integer a * m / d rounded to the nearest whole number (halves away from 0).
int mulDiv(int a, int m, int d)
{
    // The product is taken in long long so a * m cannot overflow int. Half the divisor, with the
    // numerator's sign, is added before dividing by 2d: 15 * 125 / 100 gives (3750 + 100) / 200 =
    // 19, and -15 gives -19. d must not be zero.
    const long long num = static_cast<long long>(a) * m;
    const long long q = (2 * num + (num >= 0 ? d : -d)) / (2LL * d);
    return static_cast<int>(q);
}

// Name of the dynamic property that holds each widget's font size in points between scalings.
const char *kPointSize = "sevPointSize";

// Fonts are kept in points (as the designed pixel heights at 96 dpi), so a
// round trip through another scale comes back to the same size.
void scaleFont(QWidget *w, int m, int d)
{
    QFont f = w->font();
    QVariant stored = w->property(kPointSize);
    // The first call takes the pixel size, or the point size converted to pixels, and turns it
    // into points. For 16 px: 12 pt; at 125/100 that is mulDiv(12,125,100) = 15 pt, set as 20 px;
    // scaling by 100/125 gives 12 pt and 16 px again.
    int pt = stored.isValid() ? stored.toInt()
                              : static_cast<int>(std::lround((f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0) * 72.0 / 96.0));
    pt = mulDiv(pt, m, d);
    w->setProperty(kPointSize, pt);
    // The pixel size never goes below 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pt * 96.0 / 72.0))));
    w->setFont(f);
}

// Edges are scaled rather than the width, so controls that touch keep touching: left 10 and width
// 15 at 125/100 give left 13 and right 31, width 18, not the 19 a rounded width alone would give.
void scaleGeometry(QWidget *w, int m, int d)
{
    const QRect g = w->geometry();
    const int left = mulDiv(g.left(), m, d);
    const int top = mulDiv(g.top(), m, d);
    const int right = mulDiv(g.left() + g.width(), m, d);
    const int bottom = mulDiv(g.top() + g.height(), m, d);
    w->setGeometry(left, top, right - left, bottom - top);
}

} // namespace

void TForm1::scaleControls(QWidget *container, int m, int d)
{
    // Only direct children are scaled; grandchildren are reached through the four containers
    // listed below. Top-level windows and kisayol_menusu are skipped.
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || w == static_cast<QWidget *>(kisayol_menusu))
            continue;
        scaleGeometry(w, m, d);
        scaleFont(w, m, d);
        // Containers laid out by hand: their controls scale with them.
        if (w == Kontroller || w == CoolBar1 || w == Panel1 || w == Panel2)
            scaleControls(w, m, d);
    }
}

void TForm1::ScaleBy(int m, int d)
{
    // The window is hidden while its controls change and shown again at its old top-left corner.
    const bool wasVisible = isVisible();
    const QPoint topLeft = pos();
    if (wasVisible)
        hide();
    scaleControls(this, m, d);
    // Tool bar buttons are scaled here in width and font, and take the tool bar's height.
    for (QToolButton *b : ToolBar1->buttons()) {
        scaleFont(b, m, d);
        b->resize(mulDiv(b->width(), m, d), ToolBar1->height());
    }
    ToolBar1->setSeparatorWidth(mulDiv(ToolBar1->separatorWidth(), m, d));
    scaleFont(this, m, d);
    // The list's lines grow with its font, or scaled text would overlap.
    ListBox1->setLineHeight(mulDiv(ListBox1->lineHeight(), m, d));
    // The outer size is fixed after the controls, scaled by the same ratio.
    setFixedSize(mulDiv(width(), m, d), mulDiv(height(), m, d));
    move(topLeft);
    if (wasVisible)
        show();
}

void TForm1::centreOnScreen()
{
    sev::centreOnScreen(this);
}

void TForm1::mnScale(int percent)
{
    // With ScaleApplied set, the view goes back to the designed size first, so the new percentage
    // applies to the designed size and not on top of the current one.
    if (m_state.ScaleApplied)
        mn100();
    ScaleBy(percent, 100);
    m_state.ViewScale = percent;
    centreOnScreen();
}

void TForm1::mn100()
{
    // Undoes the stored scale with the inverse ratio: a ViewScale of 125 calls ScaleBy(100, 125).
    // ViewScale 0 stands for the designed size and matches no entry, so nothing is scaled then.
    for (int v : {90, 80, 110, 125, 150, 200}) {
        if (m_state.ViewScale == v) {
            ScaleBy(100, v);
            m_state.ViewScale = 0;
        }
    }
    centreOnScreen();
}

void TForm1::mnbk()
{
    // Works only at the designed size. A height above 26 is saved as text; a lower height restores
    // the saved one, if any. The window is never shrunk here.
    if (m_state.ViewScale != 0)
        return;
    const int h = outerSize().height();
    if (h > 26)
        m_bkHeight = QString::number(h);
    else if (!m_bkHeight.isEmpty())
        setOuterSize(outerSize().width(), m_bkHeight.toInt());
}

// ---------------------------------------------------------------- colours

QList<QColor> &TForm1::customColors()
{
    // The list is built once, on first use. Each text is read as a hex number whose low byte
    // becomes red and high byte blue.
    if (m_customColors.isEmpty()) {
        // Blue, green, red as the dialog stores them.
        static const char *const bgr[16] = {"C2D1D1", "74D6F5", "BDC5C6", "A56D3A", "98BFE7", "7EB858",
                                            "B3B5BD", "BFB3E3", "16BEC2", "8C8C8C", "FFA54A", "9D4F00",
                                            "77BBFF", "D20000", "97A330", "8E8744"};
        for (const char *v : bgr) {
            const uint x = QByteArray(v).toUInt(nullptr, 16);
            m_customColors << QColor(x & 0xFF, (x >> 8) & 0xFF, (x >> 16) & 0xFF);
        }
    }
    return m_customColors;
}

TColor TForm1::pickColor(TColor start)
{
    std::optional<QColor> picked;
    {
        // The modal scope ends with the inner block, before the result is used.
        ModalScope modal;
        picked = dialogs().chooseColor(this, toQColor(start), customColors());
    }
    // Cancel gives the starting colour back, unchanged.
    return picked ? fromQColor(*picked) : start;
}

void TForm1::repaintFrame()
{
    const QSize s = outerSize();
    // Growing by one pixel and back leaves the size unchanged but takes the window through a
    // resize, before update() schedules a repaint.
    setOuterSize(s.width(), s.height() + 1);
    setOuterSize(s.width(), s.height());
    update();
}

void TForm1::runColourCommand(const QString &name)
{
    // Any colour command ends a recording first. An unknown name does nothing more.
    stopRecording();
    if (name == QLatin1String("mnkenar")) {
        setWindowColor(pickColor(windowColor()));
        repaintFrame();
    } else if (name == QLatin1String("mkileti")) {
        // One pick, starting from the second panel's colour, is applied to both panels.
        const TColor c = pickColor(panel2Color());
        setPanel1Color(c);
        setPanel2Color(c);
    } else if (name == QLatin1String("mnzemin")) {
        setKontrollerColor(pickColor(kontrollerColor()));
    } else if (name == QLatin1String("mnbuton_y")) {
        setAllButtonsTextColor(pickColor(noteButtonTextColor()));
    } else if (name == QLatin1String("mnbuton_z")) {
        setAllButtonsFaceColor(pickColor(noteButtonFaceColor()));
    } else if (name == QLatin1String("mnlisterengi")) {
        setListColor(pickColor(listColor()));
    } else if (name == QLatin1String("mnliste_yazi")) {
        setListTextColor(pickColor(listTextColor()));
    }
}

void TForm1::mnvarsayilanExecute()
{
    stopRecording();
    setKontrollerColor(0x00C2D1D1);
    setWindowColor(0x00FF8000);
    setPanel1Color(0x00BDC5C6);
    setPanel2Color(0x00BDC5C6);
    setListColor(0x00BDC5C6);
    setListTextColor(clBlack);
    // The default faces and texts go to every button from allRzButtons, not only to the pad
    // buttons in N.
    for (RzButton *b : allRzButtons()) {
        b->setFaceColor(0x00C2D1D1);
        b->setTextColor(0x00A56E3A);
    }
    repaintFrame();
}

void TForm1::wireViewCommands()
{
    // Each handler keeps its own copy of the command name.
    for (const char *name : {"mnkenar", "mkileti", "mnzemin", "mnbuton_y", "mnbuton_z", "mnlisterengi", "mnliste_yazi"}) {
        const QString n = QString::fromLatin1(name);
        action(n)->setHandler([this, n] { runColourCommand(n); });
    }
    action(QStringLiteral("mnvarsayilan"))->setHandler([this] { mnvarsayilanExecute(); });
    action(QStringLiteral("mnbk"))->setHandler([this] { mnbk(); });
    action(QStringLiteral("mn100"))->setHandler([this] { mn100(); });
    // Scale commands are named "mn" plus the percentage; mn100 is wired separately and resets the
    // scale.
    for (int p : {80, 90, 110, 125, 150, 200})
        action(QStringLiteral("mn%1").arg(p))->setHandler([this, p] { mnScale(p); });
}

} // namespace sev
