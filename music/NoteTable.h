#pragma once
// The fourteen notes of the pad: the one place that knows codes, names,
// buttons, keys and pitches. Everything else looks notes up here.
#include <QString>
#include <array>
#include <cstdint>

namespace sev {

constexpr int NoteCount = 14;

struct NoteInfo {
    int code;                  // 0..13, index in the table
    const char *actionName;    // e.g. "DO_K"
    int tag;                   // code + 1
    QString caption;           // e.g. "DO-K"
    QString displayLine;       // caption + " (" + code text + ")"
    std::uint16_t defaultShortcut; // Windows virtual-key value, no modifiers
    double sounding_hz;        // pitch of the generated sound (0: a flourish)
    int samples;               // exact sample count of the sound at 11025 Hz
};

const std::array<NoteInfo, NoteCount> &noteTable();

// "00".."13": a one-character decimal text gets a "0" in front, longer stays.
QString codeText(int code);
// "S" + decimal code, no padding and no range check ("S9", "S13", "S-1").
QString soundName(int code);
// True when code is a note of the table.
inline bool isNoteCode(int code) { return code >= 0 && code < NoteCount; }

} // namespace sev
