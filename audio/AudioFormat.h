#pragma once
// The one format the program's sound is in, from the note sounds to the
// device and the sound files: 48000 frames a second, two channels of signed
// 16-bit samples.
namespace sev {

inline constexpr int SampleRate = 48000;
inline constexpr int SampleChannels = 2;

} // namespace sev
