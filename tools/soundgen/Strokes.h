#pragma once
// The metronome's strokes, as a hand drum struck for an usul: a low düm from
// the middle of the skin, a bright tek from its rim, and a lighter ke. They
// are kept at the render rate (44100 Hz): a tek's brightness lies above what
// the note files hold.
#include "Dsp.h"

#include <cstdint>
#include <vector>

namespace soundgen {

enum class StrokeSound { Dum, Tek, Ke };
constexpr int StrokeSoundCount = 3;
constexpr int StrokeRate = int(RenderRate);

// The stroke's samples at StrokeRate, mono, ending in an exact zero.
std::vector<std::int16_t> strokeSound(StrokeSound which);

} // namespace soundgen
