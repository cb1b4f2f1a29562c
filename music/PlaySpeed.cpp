/*
 * Moves up and down the fixed list of speed steps by position, treating any value that is not in
 * the list as normal speed.
 */
#include "music/PlaySpeed.h"

#include "base/IntText.h"

#include <algorithm>

namespace sev {

bool isPlaySpeed(int percent)
{
    return std::find(kPlaySpeeds.begin(), kPlaySpeeds.end(), percent) != kPlaySpeeds.end();
}

int slowerSpeed(int percent)
{
    if (!isPlaySpeed(percent))
        percent = kNormalSpeed;
    auto it = std::find(kPlaySpeeds.begin(), kPlaySpeeds.end(), percent);
    // The slowest step stays where it is: 25 returns 25, while 50 returns 25.
    return it == kPlaySpeeds.begin() ? *it : *(it - 1);
}

int fasterSpeed(int percent)
{
    if (!isPlaySpeed(percent))
        percent = kNormalSpeed;
    auto it = std::find(kPlaySpeeds.begin(), kPlaySpeeds.end(), percent);
    return it + 1 == kPlaySpeeds.end() ? *it : *(it + 1);
}

int speedFromText(QStringView text)
{
    const std::int32_t v = readIntOr(text, kNormalSpeed);
    // A number read that is not a step, such as 60, also gives 100.
    return isPlaySpeed(v) ? v : kNormalSpeed;
}

} // namespace sev
