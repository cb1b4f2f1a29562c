#pragma once
// Loading and saving the user's appearance and timing preferences. The main
// window meets SettingsTarget through an adapter; loadSettings runs once at
// the end of its creation, saveSettings on every request to close it.
#include "base/Color.h"
#include "base/Error.h"
#include "music/Tuning.h"
#include "music/Usul.h"
#include "settings/SettingsStore.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace sev {

// The stored values that are not colours.
struct SettingsValues {
    std::int32_t TimeStep = 0;        // step of the all-notes time commands
    std::int32_t ViewScale = 0;       // view scale in per cent, 0 = designed size
    std::int32_t PlaySpeed = 100;     // playback speed in per cent (one of kPlaySpeeds)
    QString SoundDevice;              // the output device's name; empty: the default
    std::int32_t SoundLatencyMs = 0;  // asked latency in ms; 0: automatic
    Tuning NoteTuning;                // each note's offset and the ahenk
    QString Usul;                     // the metronome's usul by the name the menu shows; empty: the default
    std::int32_t Tempo = DefaultTempo; // beat units a minute, MinTempo..MaxTempo
    bool Metronome = false;           // the metronome runs ("1"; anything else is off)
    std::int32_t CountIn = 0;         // cycles counted in before a recording, 0..MaxCountIn
    QString Language;                 // "tr" or "en"; empty: the system's locale decides
};

// The stored language: "tr", "en", or empty for anything else.
QString languageFromText(const QString &text);
// The stored language alone, before the first window (empty when unreadable).
QString readLanguage(const SettingsStore &store);

// The stored texts of the metronome's values: anything out of range or not a
// number reads as the default (and the metronome as off).
std::int32_t tempoFromText(const QString &text);
std::int32_t countInFromText(const QString &text);
bool metronomeFromText(const QString &text);

// The latencies a user may ask for, in ms; 0 is automatic.
constexpr std::int32_t MaxSoundLatencyMs = 500;
// "Otomatik", or a number of ms within 1..MaxSoundLatencyMs; anything else
// reads as automatic.
std::int32_t latencyFromText(const QString &text);
QString latencyToText(std::int32_t ms);

class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;

    virtual TColor windowColor() const = 0;          // kc: the window's frame colour
    virtual void setWindowColor(TColor c) = 0;
    virtual TColor changePanelColor() const = 0;     // ir: the note-change panel
    virtual void setChangePanelColor(TColor c) = 0;
    virtual void setMessagePanelColor(TColor c) = 0; // ir is given to the message panel too
    virtual TColor padColor() const = 0;             // zr: the pad behind the note buttons
    virtual void setPadColor(TColor c) = 0;
    virtual TColor listColor() const = 0;            // lz: the note list's background
    virtual void setListColor(TColor c) = 0;
    virtual TColor listTextColor() const = 0;        // ly: the note list's text
    virtual void setListTextColor(TColor c) = 0;
    virtual TColor noteButtonTextColor() const = 0;  // by: sampled from the first note button
    virtual TColor noteButtonFaceColor() const = 0;  // bz: sampled from the first note button
    // by / bz reach all eighteen pad buttons (the fourteen note buttons and
    // the change panel's four), in the order the window owns them.
    virtual void setAllButtonsTextColor(TColor c) = 0;
    virtual void setAllButtonsFaceColor(TColor c) = 0;
    // Rewrites the captions of the four time commands (see timeCaptions).
    virtual void setTimeCaptions(std::int32_t step) = 0;
};

// The four captions of the time-edit commands for a step.
struct TimeCaptions {
    QString pausePlus;       // "Zaman + 500"
    QString pauseMinus;      // "Zaman - 500"
    QString allPausesPlus;   // "Tüm Nota  + 500" (two blanks before the sign)
    QString allPausesMinus;  // "Tüm Nota  - 500"
};
TimeCaptions timeCaptions(std::int32_t step);

constexpr std::int32_t DefaultTimeStep = 500;

// Reads the store and applies it to the window and the state. Throws
// an Error where the load stops (a value of another type, a bad colour
// text); whatever was applied before the error stays. The tuning is taken
// before anything can stop the load, and a tuning value that does not read
// (of whatever type) means no offset.
void loadSettings(const SettingsStore &store, SettingsTarget &target, SettingsValues &state);
// The stored tuning alone (for work without a window, such as an export
// from the command line); no offset where it does not read.
Tuning readTuning(const SettingsStore &store);

// Writes the values from the window and the state. Returns the error, the
// old file left as it was, when the store cannot be written.
std::optional<Error> saveSettings(const SettingsStore &store, const SettingsTarget &target,
                                  const SettingsValues &state);

} // namespace sev
