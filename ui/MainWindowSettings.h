/*
 * Lets the settings code read and set the main window's colours and time step through the
 * SettingsTarget interface, forwarding each colour call to the window's colours() object and the
 * time captions to document(). The message panel colour can be set but not read here, and each
 * button colour setter applies to all buttons at once.
 */
#pragma once
// The main window as the settings see it: its colours and time captions.
#include "settings/Settings.h"
#include "ui/DocumentCommands.h"
#include "ui/MainWindow.h"
#include "ui/ViewCommands.h"
#include "ui/PlaybackCommands.h"

namespace sev {

class MainWindowSettings final : public SettingsTarget {
public:
    explicit MainWindowSettings(MainWindow &window) : m_w(window) {}

    TColor windowColor() const override { return m_w.colours().windowColor(); }
    void setWindowColor(TColor c) override { m_w.colours().setWindowColor(c); }
    TColor changePanelColor() const override { return m_w.colours().changePanelColor(); }
    void setChangePanelColor(TColor c) override { m_w.colours().setChangePanelColor(c); }
    void setMessagePanelColor(TColor c) override { m_w.colours().setMessagePanelColor(c); }
    TColor padColor() const override { return m_w.colours().padColor(); }
    void setPadColor(TColor c) override { m_w.colours().setPadColor(c); }
    TColor listColor() const override { return m_w.colours().listColor(); }
    void setListColor(TColor c) override { m_w.colours().setListColor(c); }
    TColor listTextColor() const override { return m_w.colours().listTextColor(); }
    void setListTextColor(TColor c) override { m_w.colours().setListTextColor(c); }
    TColor noteButtonTextColor() const override { return m_w.colours().buttonTextColor(); }
    TColor noteButtonFaceColor() const override { return m_w.colours().buttonFaceColor(); }
    void setAllButtonsTextColor(TColor c) override { m_w.colours().setButtonsTextColor(c); }
    void setAllButtonsFaceColor(TColor c) override { m_w.colours().setButtonsFaceColor(c); }
    void setTimeCaptions(std::int32_t step) override { m_w.document().setTimeCaptions(step); }

private:
    // A reference only, so the window has to outlive this object.
    MainWindow &m_w;
};

} // namespace sev
