#pragma once
// Loading and saving the user's appearance and timing preferences. The main
// window implements SettingsTarget; loadSettings runs once at the end of its
// creation, saveSettings on every request to close it.
#include "core/AppState.h"
#include "core/Color.h"
#include "settings/SettingsStore.h"

#include <QString>
#include <cstdint>

namespace sev {

class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;

    virtual TColor windowColor() const = 0;          // kc: the window's frame colour
    virtual void setWindowColor(TColor c) = 0;
    virtual TColor panel1Color() const = 0;          // ir: the note-change panel
    virtual void setPanel1Color(TColor c) = 0;
    virtual void setPanel2Color(TColor c) = 0;       // ir is given to Panel2 too
    virtual TColor kontrollerColor() const = 0;      // zr
    virtual void setKontrollerColor(TColor c) = 0;
    virtual TColor listColor() const = 0;            // lz: ListBox1 background
    virtual void setListColor(TColor c) = 0;
    virtual TColor listTextColor() const = 0;        // ly: ListBox1 text
    virtual void setListTextColor(TColor c) = 0;
    virtual TColor noteButtonTextColor() const = 0;  // by: sampled from N0
    virtual TColor noteButtonFaceColor() const = 0;  // bz: sampled from N0
    // by / bz reach all eighteen TRzButton-class buttons, in the order the
    // window owns them.
    virtual void setAllButtonsTextColor(TColor c) = 0;
    virtual void setAllButtonsFaceColor(TColor c) = 0;
    // Rewrites the captions of mn1, mn2, mnt1, mnt2 (see timeCaptions).
    virtual void setTimeCaptions(std::int32_t step) = 0;
};

// The four captions of the time-edit commands for a step.
struct TimeCaptions {
    QString mn1;   // "Zaman + 500"
    QString mn2;   // "Zaman - 500"
    QString mnt1;  // "Tüm Nota  + 500" (two blanks before the sign)
    QString mnt2;  // "Tüm Nota  - 500"
};
TimeCaptions timeCaptions(std::int32_t step);

constexpr std::int32_t DefaultTimeStep = 500;

// Reads the store and applies it to the window and the state. Throws
// CommandError where the load stops (a value of another type, a bad colour
// text); whatever was applied before the error stays.
void loadSettings(const SettingsStore &store, SettingsTarget &target, AppState &state);
// Writes the nine values from the window and the state. Returns false (and
// writes nothing) when the store can be neither opened nor created.
bool saveSettings(const SettingsStore &store, const SettingsTarget &target, const AppState &state);

} // namespace sev
