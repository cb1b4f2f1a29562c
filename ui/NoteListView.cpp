/*
 * Paints a list model's rows as column-major text: rows fill a column from top to bottom,
 * m_columns columns make up a page, and the horizontal scroll bar's value is the first visible
 * column. Layout is computed from the viewport size, m_lineHeight and m_columns each time;
 * updateScrollBar derives the bar's range and visibility from the row count. The selection is a
 * row index kept by the view, shifted or cleared on inserted and removed rows, and only user input
 * emits itemSelected. Each painted cell asks the model for LoopMarkRole and the display text, so
 * dataChanged repaints the whole viewport.
 */
#include "ui/NoteListView.h"

#include "ui/NoteListModel.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>
#include <algorithm>

namespace sev {

namespace {
QColor mixed(const QColor &a, const QColor &b)
{
    // Averages each channel, ignoring alpha; white with (255, 200, 90) gives (255, 227, 172).
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}
} // namespace

NoteListView::NoteListView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll step is one column, because the bar's value counts columns.
    horizontalScrollBar()->setSingleStep(1);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills the whole viewport with the background first, so Qt need not clear it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_background = palette().color(QPalette::Base);
    m_text = palette().color(QPalette::Text);
}

void NoteListView::setModel(QAbstractItemModel *model)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_model = model;
    if (model) {
        // Connections are kept so the next setModel can disconnect exactly these from the previous
        // model.
        m_connections << connect(model, &QAbstractItemModel::rowsInserted, this, &NoteListView::onRowsInserted)
                      << connect(model, &QAbstractItemModel::rowsRemoved, this, &NoteListView::onRowsRemoved)
                      << connect(model, &QAbstractItemModel::modelReset, this, &NoteListView::onModelReset)
                      << connect(model, &QAbstractItemModel::layoutChanged, this,
                                 [this] {
                                     updateScrollBar();
                                     viewport()->update();
                                 })
                      << connect(model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update))
                      << connect(model, &QObject::destroyed, this, &NoteListView::onModelReset);
    }
    onModelReset();
}

int NoteListView::count() const
{
    return m_model ? m_model->rowCount() : 0;
}

void NoteListView::setSelectedIndex(int row)
{
    // A row out of range clears the selection; unlike selectByUser this emits nothing.
    m_selected = (row >= 0 && row < count()) ? row : -1;
    if (m_selected >= 0)
        scrollTo(m_selected);
    viewport()->update();
}

void NoteListView::setColumnCount(int columns)
{
    m_columns = std::max(1, columns);
    updateScrollBar();
    viewport()->update();
}

void NoteListView::setLineHeight(int pixels)
{
    m_lineHeight = std::max(1, pixels);
    updateScrollBar();
    viewport()->update();
}

void NoteListView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    viewport()->update();
}

void NoteListView::setTextColor(const QColor &color)
{
    m_text = color;
    viewport()->update();
}

int NoteListView::rowsPerColumn() const
{
    // For example, a 100 px viewport with 18 px lines holds 5 rows per column; a viewport smaller
    // than a line still counts as 1.
    return std::max(1, viewport()->height() / m_lineHeight);
}

int NoteListView::columnWidth() const
{
    return std::max(1, viewport()->width() / m_columns);
}

int NoteListView::firstVisibleColumn() const
{
    return horizontalScrollBar()->value();
}

int NoteListView::rowAt(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return -1;
    const int rows = rowsPerColumn();
    const int r = pos.y() / m_lineHeight;
    if (r >= rows)
        return -1;
    // For example, with 5 rows, 80 px columns and the bar at 2, the point (170, 40) is row 2 of
    // column 4, which is row 22. The 64-bit types keep column times rows from overflowing.
    const qint64 column = firstVisibleColumn() + pos.x() / columnWidth();
    const qint64 row = column * rows + r;
    return row < count() ? int(row) : -1;
}

QRect NoteListView::visualRect(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const int rows = rowsPerColumn();
    // A row scrolled out of view gives a negative column or one past the viewport, so its
    // rectangle lies outside.
    const int column = row / rows - firstVisibleColumn();
    return QRect(column * columnWidth(), (row % rows) * m_lineHeight, columnWidth(), m_lineHeight);
}

void NoteListView::scrollTo(int row)
{
    if (row < 0 || row >= count())
        return;
    const int column = row / rowsPerColumn();
    // Columns shown whole: those that end within the viewport.
    const int whole = std::max(1, viewport()->width() / columnWidth());
    QScrollBar *bar = horizontalScrollBar();
    if (column < bar->value())
        bar->setValue(column);
    else if (column >= bar->value() + whole)
        bar->setValue(column - whole + 1);
}

QSize NoteListView::sizeHint() const
{
    return QSize(m_columns * 64, m_lineHeight * 8);
}

void NoteListView::updateScrollBar()
{
    // Changing the scroll bar policy resizes the viewport and resizeEvent calls back here; the
    // flag stops that nested call.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // Decide the bar from the whole area first, so that showing it cannot
    // undo the reason to show it.
    const QSize full = maximumViewportSize();
    const qint64 n = count();
    const int rowsWithout = std::max(1, full.height() / m_lineHeight);
    const bool needBar = n > qint64(rowsWithout) * m_columns;
    const int barHeight = needBar ? horizontalScrollBar()->sizeHint().height() : 0;
    const int rows = std::max(1, (full.height() - barHeight) / m_lineHeight);
    // For example, 100 rows in a 200 px area with 20 px lines need a bar beyond 40 rows at 4
    // columns; with a 16 px bar 9 rows fit, giving 12 columns and a range of 0 to 8.
    const qint64 columns = (n + rows - 1) / rows;
    const Qt::ScrollBarPolicy policy = needBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);
    QScrollBar *bar = horizontalScrollBar();
    bar->setPageStep(m_columns);
    bar->setRange(0, int(std::max<qint64>(0, columns - m_columns)));
    m_inLayout = false;
}

void NoteListView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const bool enabled = isEnabled();
    p.fillRect(viewport()->rect(), m_background);
    const int n = count();
    if (!m_model || n == 0)
        return;

    const int rows = rowsPerColumn();
    const int width = columnWidth();
    const int first = firstVisibleColumn();
    // One more column than fits whole is painted so a partly visible last column is drawn too.
    const int shown = viewport()->width() / width + 1;
    const QColor text = enabled ? m_text : mixed(m_text, m_background);
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const QColor highlightText = palette().color(group, QPalette::HighlightedText);
    // The looped passage: a warm tint over the list's own background, and
    // its ends marked in a strong shade of it.
    const QColor loopTint = mixed(m_background, QColor(255, 200, 90));
    const QColor loopMark(200, 90, 0);
    p.setFont(font());

    for (int c = 0; c <= shown; ++c) {
        const qint64 column = qint64(first) + c;
        for (int r = 0; r < rows; ++r) {
            const qint64 row = column * rows + r;
            // Rows only grow from here on, so the first row past the end finishes all painting.
            if (row >= n)
                return;
            const QRect cell(c * width, r * m_lineHeight, width, m_lineHeight);
            const bool selected = row == m_selected;
            const int loop = m_model->data(m_model->index(int(row), 0), NoteListModel::LoopMarkRole).toInt();
            if (loop & NoteListModel::InLoop)
                p.fillRect(cell, loopTint);
            // The selection is filled after the loop tint and before the end bars, so the bars
            // stay visible on a selected line.
            if (selected)
                p.fillRect(cell, highlight);
            // The passage's ends: a bar at the start line's left edge and at
            // the end line's right edge.
            if (loop & NoteListModel::LoopStart)
                p.fillRect(QRect(cell.left(), cell.top(), 3, cell.height()), loopMark);
            if (loop & NoteListModel::LoopEnd)
                p.fillRect(QRect(cell.right() - 2, cell.top(), 3, cell.height()), loopMark);
            p.setPen(selected ? highlightText : text);
            const QString line = m_model->data(m_model->index(int(row), 0), Qt::DisplayRole).toString();
            // The text is inset 2 px on the left and 1 px on the right within its cell.
            p.drawText(cell.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            // The focus frame is drawn only on the selected cell and only while the view has
            // focus.
            if (selected && hasFocus()) {
                QStyleOptionFocusRect option;
                option.initFrom(this);
                option.rect = cell;
                option.backgroundColor = highlight;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
            }
        }
    }
}

void NoteListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void NoteListView::selectByUser(int row)
{
    if (row < 0 || row >= count())
        return;
    m_selected = row;
    scrollTo(row);
    viewport()->update();
    emit itemSelected(row);
}

void NoteListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        selectByUser(row);
}

void NoteListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int row = rowAt(event->position().toPoint());
    // Dragging with the left button moves the selection, emitting only when the row under the
    // cursor changes.
    if (row >= 0 && row != m_selected)
        selectByUser(row);
}

void NoteListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The press chose the line already; the release only ends it.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void NoteListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double click selects like the first one.
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        selectByUser(row);
    // The signal is emitted even when the double click is outside every line.
    emit itemDoubleClicked();
}

void NoteListView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int n = count();
    // Any modifier other than the keypad one leaves the key to others, so shortcuts such as
    // Ctrl+Shift+F7 pass through.
    if (mods != Qt::NoModifier || n == 0) {
        event->ignore();
        return;
    }
    const int rows = rowsPerColumn();
    const int page = rows * m_columns;
    const int current = m_selected;
    int target;
    switch (event->key()) {
    case Qt::Key_Up: target = current - 1; break;
    case Qt::Key_Down: target = current + 1; break;
    // Left and Right move by one column, that is by the rows of a column.
    case Qt::Key_Left: target = current - rows; break;
    case Qt::Key_Right: target = current + rows; break;
    case Qt::Key_PageUp: target = current - page; break;
    case Qt::Key_PageDown: target = current + page; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = n - 1; break;
    default:
        event->ignore();
        return;
    }
    if (current < 0)
        target = event->key() == Qt::Key_End ? n - 1 : 0; // nothing selected: start at an end
    // For example, with 5 rows, 4 columns and row 3 selected, PageDown targets 23, which is
    // clamped to the last row when the list is shorter.
    target = std::clamp(target, 0, n - 1);
    if (target != current)
        selectByUser(target);
    event->accept();
}

void NoteListView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // One step is 120 units of angle; smaller deltas, as some touchpads send, are ignored. A
    // vertical delta is preferred over a horizontal one.
    const int steps = (delta.y() != 0 ? delta.y() : delta.x()) / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    QScrollBar *bar = horizontalScrollBar();
    // Turning the wheel down gives negative steps and so moves the view to later columns.
    bar->setValue(bar->value() - steps);
    event->accept();
}

void NoteListView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::FontChange)
        viewport()->update();
}

void NoteListView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A repaint adds or removes the focus frame on the selected cell.
    viewport()->update();
}

void NoteListView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void NoteListView::scrollContentsBy(int, int)
{
    // Contents are not pixel-scrolled; the bar's value decides the first column, so the whole
    // viewport is repainted.
    viewport()->update();
}

void NoteListView::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_selected >= first)
        m_selected += last - first + 1;
    updateScrollBar();
    viewport()->update();
}

void NoteListView::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_selected >= first && m_selected <= last)
        m_selected = -1;
    else if (m_selected > last)
        m_selected -= last - first + 1;
    updateScrollBar();
    viewport()->update();
}

void NoteListView::onModelReset()
{
    m_selected = -1;
    updateScrollBar();
    // After a reset the view returns to the first column.
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

} // namespace sev
