#pragma once
// Playback speed in per cent. A pause of p ms plays as p * 100 / speed ms;
// recording never sees the speed, so the recorded pauses stay real time.
#include <QStringView>
#include <array>
#include <chrono>
#include <cstdint>

namespace sev {

inline constexpr std::array<int, 7> kPlaySpeeds = {25, 50, 75, 100, 125, 150, 200};
inline constexpr int kNormalSpeed = 100;

bool isPlaySpeed(int percent);
// The next speed of the steps down or up; the slowest and the fastest stay.
// A value that is no step counts as normal speed.
int slowerSpeed(int percent);
int fasterSpeed(int percent);
// The stored text of a speed ("50"); anything but one of the steps, and a
// missing value, means normal speed.
int speedFromText(QStringView text);

// The time a pause of `pauseMs` takes at `percent`, to the nanosecond.
inline std::chrono::nanoseconds scaledPause(std::int64_t pauseMs, int percent)
{
    return std::chrono::nanoseconds(pauseMs * 100'000'000 / percent);
}

} // namespace sev
