#pragma once
// The main window as the settings see it: its colours and time captions.
#include "settings/Settings.h"
#include "ui/MainWindow.h"

namespace sev {

class MainWindowSettings final : public SettingsTarget {
public:
    explicit MainWindowSettings(MainWindow &window) : m_w(window) {}

    TColor windowColor() const override { return m_w.windowColor(); }
    void setWindowColor(TColor c) override { m_w.setWindowColor(c); }
    TColor changePanelColor() const override { return m_w.changePanelColor(); }
    void setChangePanelColor(TColor c) override { m_w.setChangePanelColor(c); }
    void setMessagePanelColor(TColor c) override { m_w.setMessagePanelColor(c); }
    TColor padColor() const override { return m_w.padColor(); }
    void setPadColor(TColor c) override { m_w.setPadColor(c); }
    TColor listColor() const override { return m_w.listColor(); }
    void setListColor(TColor c) override { m_w.setListColor(c); }
    TColor listTextColor() const override { return m_w.listTextColor(); }
    void setListTextColor(TColor c) override { m_w.setListTextColor(c); }
    TColor noteButtonTextColor() const override { return m_w.noteButtonTextColor(); }
    TColor noteButtonFaceColor() const override { return m_w.noteButtonFaceColor(); }
    void setAllButtonsTextColor(TColor c) override { m_w.setAllButtonsTextColor(c); }
    void setAllButtonsFaceColor(TColor c) override { m_w.setAllButtonsFaceColor(c); }
    void setTimeCaptions(std::int32_t step) override { m_w.setTimeCaptions(step); }

private:
    MainWindow &m_w;
};

} // namespace sev
