#pragma once
// A command of the main window: name, caption, category, image, the 16-bit
// shortcut value and an execute handler. Menu entries and buttons linked to
// an action follow its caption and enabled state. An action without a
// handler is shown disabled wherever it is linked. Shortcuts are dispatched
// by the window's key dispatcher, never by Qt's shortcut system.
#include <QObject>
#include <QString>
#include <functional>

namespace sev {

class Action : public QObject {
    Q_OBJECT
    // A property, so a caption can follow the interface's language
    // (setLiveText).
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY changed)
public:
    Action(const QString &name, const QString &caption, const QString &category,
           QObject *parent = nullptr);

    QString name() const { return objectName(); }
    QString caption() const { return m_caption; }
    void setCaption(const QString &c);
    QString category() const { return m_category; }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    int imageIndex() const { return m_image; }
    void setImageIndex(int i) { m_image = i; }
    quint16 shortcut() const { return m_shortcut; }
    // A held key runs the action once (a note), not again with every repeat.
    bool oncePerPress() const { return m_oncePerPress; }
    void setOncePerPress(bool on) { m_oncePerPress = on; }
    void setShortcut(quint16 s);

    bool hasHandler() const { return bool(m_handler); }
    void setHandler(std::function<void()> h);
    bool isEnabled() const { return m_enabled && hasHandler(); }
    void setEnabled(bool on);

    // Runs the handler when enabled. Returns true when it ran.
    bool execute();

signals:
    void changed();

private:
    QString m_caption;
    QString m_category;
    int m_tag = 0;
    int m_image = -1;
    quint16 m_shortcut = 0;
    bool m_enabled = true;
    bool m_oncePerPress = false;
    std::function<void()> m_handler;
};

} // namespace sev
