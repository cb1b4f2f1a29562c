#pragma once
// The usuls the metronome keeps: each a cycle of beat units with its strokes
// (düm, tek, ke) on the units where the hands strike. The identifiers are
// stable names for the code; what the user reads is worded in ui/.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sev {

enum class Stroke : std::uint8_t { Dum, Tek, Ke };
inline constexpr int StrokeKinds = 3;

struct UsulStroke {
    int unit = 0;         // position in the cycle, in beat units from 0
    Stroke stroke = Stroke::Dum;
};

struct Usul {
    std::string_view id;  // stable identifier, e.g. "aksak"
    int units = 0;        // beat units in a cycle (the 9 of 9/8)
    int unitValue = 0;    // the note value of a unit (the 8 of 9/8)
    std::span<const UsulStroke> strokes; // in the order of their units
};

inline constexpr int UsulCount = 10;
// In the order the menu lists them.
const std::array<Usul, UsulCount> &usulTable();
// The index of an identifier in the table; -1 for none.
int usulIndex(std::string_view id);
inline bool isUsulIndex(int i) { return i >= 0 && i < UsulCount; }
// The usul the metronome starts with when none is set.
inline constexpr int DefaultUsul = 7; // aksak 9/8

// Tempo in beat units a minute.
inline constexpr int MinTempo = 30;
inline constexpr int MaxTempo = 300;
inline constexpr int DefaultTempo = 120;
inline bool isTempo(int t) { return t >= MinTempo && t <= MaxTempo; }

// Count-in before a recording, in whole cycles.
inline constexpr int MaxCountIn = 2;

} // namespace sev
