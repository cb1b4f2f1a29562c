#pragma once
// The visible note list: a borderless list box of seven columns,
// each a seventh of the width, lines 13 pixels high. Lines fill a column
// from top to bottom before the next column begins; the list scrolls
// sideways a column at a time. Single selection (selectedIndex, -1 none).
//
// It lays out nothing per line: a line's place follows from its index, so a
// list of a million lines shows and scrolls as fast as one of ten.
//
// Signals stand for the list box's events: itemSelected when the user
// selects a line by mouse or keyboard (selectListLine), itemDoubleClicked for
// a double click anywhere in the list (listDoubleClicked). Setting the
// selection from code emits nothing. Disabled, it draws its text dimmed and
// takes no input.
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>



namespace sev {

class NoteListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int DefaultColumns = 7;
    static constexpr int DefaultLineHeight = 13;

    explicit NoteListView(QWidget *parent = nullptr);

    // The model's rows (column 0, display role) are the lines shown.
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return m_model; }
    int count() const;

    // Selected line, -1 for none. Setting an index outside the list clears
    // the selection; a selected line is scrolled into view.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int row);

    int columnCount() const { return m_columns; }
    void setColumnCount(int columns);
    int lineHeight() const { return m_lineHeight; }
    void setLineHeight(int pixels);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);
    QColor textColor() const { return m_text; }
    void setTextColor(const QColor &color);

    // Geometry in viewport coordinates.
    int rowsPerColumn() const;
    int columnWidth() const;
    int firstVisibleColumn() const;
    int rowAt(const QPoint &pos) const;     // -1 where there is no line
    QRect visualRect(int row) const;
    void scrollTo(int row);                 // brings the line's column into view

    QSize sizeHint() const override;

signals:
    void itemSelected(int row);
    void itemDoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBar();
    void selectByUser(int row);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onModelReset();

    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    int m_selected = -1;
    int m_columns = DefaultColumns;
    int m_lineHeight = DefaultLineHeight;
    QColor m_background;
    QColor m_text;
    bool m_inLayout = false;
};

} // namespace sev
