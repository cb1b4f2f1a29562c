#pragma once
#include <cstdint>

namespace sev {
// A colour as the settings store it: 0x00BBGGRR for a fixed colour (red in
// the low byte), 0xFF0000nn for system colour nn, plus clNone / clDefault.
using TColor = std::int32_t;

constexpr TColor rgbColor(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
constexpr TColor systemColor(int index) { return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(index)); }
constexpr bool isSystemColor(TColor c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBtnFace = systemColor(15);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
} // namespace sev
