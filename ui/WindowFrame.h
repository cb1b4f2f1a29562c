#pragma once
// The main window's outer size. Sizes are asked for with the window
// manager's frame included, but the frame is known only once the window is
// on the screen: until then the size asked for (and the view scalings since)
// wait, and the client takes the size for now.
#include <QList>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <functional>
#include <utility>

class QEvent;
class QTimer;
class QWidget;

namespace sev {

class WindowFrame : public QObject {
    Q_OBJECT
public:
    // `fit` lays the client area out again after a size change.
    WindowFrame(QWidget &window, std::function<void()> fit);

    QSize outerSize() const;
    void setOuterSize(int width, int height);
    bool known() const { return m_known; }
    // A view scaling applied before the frame is known scales the size
    // that waits for it too.
    void scaled(int m, int d);
    // The window's own events: the first expose starts watching the frame.
    void windowHandleEvent(QEvent *event);

signals:
    // The frame is known and the size asked for applied.
    void settled();

private:
    // The window's frame as the platform reports it (none before it is shown).
    QMargins platformFrame() const;
    void becameKnown(const QMargins &frame);

    static constexpr int PollMs = 25, Polls = 40; // up to a second
    QWidget &m_window;
    std::function<void()> m_fit;
    bool m_known = false;
    QTimer *m_watch = nullptr;
    QMargins m_seen;
    QSize m_pendingOuter;
    QList<std::pair<int, int>> m_pendingScales;
};

} // namespace sev
