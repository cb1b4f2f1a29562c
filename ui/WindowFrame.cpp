#include "ui/WindowFrame.h"

#include "ui/ViewScale.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace sev {

WindowFrame::WindowFrame(QWidget &window, std::function<void()> fit)
    : QObject(&window), m_window(window), m_fit(std::move(fit))
{
}

QMargins WindowFrame::platformFrame() const
{
    // The platform's own figure: the widget's cached frame lags behind a
    // window manager that frames the window after it was mapped.
    const QWindow *w = m_window.windowHandle();
    return w ? w->frameMargins() : QMargins();
}

QSize WindowFrame::outerSize() const
{
    // Until the frame is known, the size asked for is the outer size.
    if (!m_known)
        return m_pendingScales.isEmpty() && !m_pendingOuter.isEmpty() ? m_pendingOuter : m_window.size();
    const QMargins f = platformFrame();
    return m_window.size() + QSize(f.left() + f.right(), f.top() + f.bottom());
}

void WindowFrame::setOuterSize(int width, int height)
{
    if (!m_known) {
        m_pendingOuter = QSize(width, height);
        m_pendingScales.clear();
        m_window.setFixedSize(width, height);
    } else {
        const QMargins f = platformFrame();
        m_window.setFixedSize(width - f.left() - f.right(), height - f.top() - f.bottom());
    }
    m_fit();
}

void WindowFrame::scaled(int m, int d)
{
    if (!m_known)
        m_pendingScales.append({m, d});
}

void WindowFrame::windowHandleEvent(QEvent *event)
{
    if (m_known || m_watch || event->type() != QEvent::Expose || !m_window.windowHandle()->isExposed())
        return;
    // A window manager frames the window as it maps it, in steps (the
    // frame's size can lag behind the client's for a moment): the frame
    // counts once it reads the same twice in a row. Without a window manager
    // no frame comes, and the size asked for holds as it is.
    m_watch = new QTimer(this);
    m_watch->setInterval(PollMs);
    connect(m_watch, &QTimer::timeout, this, [this, polls = 0]() mutable {
        const QMargins f = platformFrame();
        const bool framed = !f.isNull() && f.left() >= 0 && f.right() >= 0 && f.top() >= 0 && f.bottom() >= 0;
        const bool steady = framed && f == m_seen;
        m_seen = framed ? f : QMargins();
        if (steady || ++polls >= Polls) {
            m_watch->stop();
            m_watch->deleteLater();
            becameKnown(steady ? f : QMargins());
        }
    });
    m_watch->start();
}

void WindowFrame::becameKnown(const QMargins &f)
{
    if (m_known)
        return;
    m_known = true;
    if (m_pendingOuter.isEmpty())
        return;
    // The client is the outer size asked for less the frame, scaled as the
    // scale commands since then have scaled it.
    QSize client = m_pendingOuter - QSize(f.left() + f.right(), f.top() + f.bottom());
    for (const auto &[m, d] : std::as_const(m_pendingScales))
        client = QSize(mulDiv(client.width(), m, d), mulDiv(client.height(), m, d));
    m_pendingOuter = QSize();
    m_pendingScales.clear();
    if (client == m_window.size())
        return;
    m_window.setFixedSize(client);
    m_fit();
    emit settled();
}

} // namespace sev
