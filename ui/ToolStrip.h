#pragma once
// The tool bar: buttons and 8-pixel separators placed left to right, each
// visible button taking its own width, as a tool bar with auto size does.
// Hiding a button closes the gap (the play button and the stop button share
// one place that way).
#include <QWidget>

class QToolButton;

namespace sev {

class ToolStrip : public QWidget {
    Q_OBJECT
public:
    explicit ToolStrip(QWidget *parent = nullptr);

    void addButton(QToolButton *button);
    void addSeparator();
    void setButtonVisible(QToolButton *button, bool visible);
    QList<QToolButton *> buttons() const;
    // Lays the items out again (after a scale change of the buttons).
    void relayout();

    int separatorWidth() const { return m_separatorWidth; }
    void setSeparatorWidth(int w) { m_separatorWidth = w; relayout(); }

private:
    struct Item { QToolButton *button; };  // nullptr: a separator
    QList<Item> m_items;
    int m_separatorWidth = 8;
};

} // namespace sev
