/*
 * The view commands of the main window: they keep no widgets of their own, work through the
 * MainWindow passed to the constructor, and keep only the saved window height as text between
 * toggles.
 */
#pragma once
// The view scale, the window's height and the colour commands.
#include <QObject>
#include <QString>

class QWidget;

namespace sev {

class MainWindow;

class ViewCommands : public QObject {
    Q_OBJECT
public:
    explicit ViewCommands(MainWindow &window);

    void scaleBy(int m, int d);
    void setViewScale(int percent);
    void resetViewScale();
    void toggleWindowHeight();
    void runColourCommand(const QString &id);
    void setDefaultColours();
    void centreOnScreen();

private:
    void wire();
    void scaleControls(QWidget *container, int m, int d);
    void repaintFrame();

    MainWindow &m_w;
    QString m_savedHeight;
};

} // namespace sev
