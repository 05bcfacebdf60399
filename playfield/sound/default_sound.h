#pragma once
// The sound heard when a file cannot be played: a short two-note chime, high then lower, synthesised in code.

#include "audio_format.h"

namespace sound {

inline constexpr double k_default_sound_seconds = 0.8;
inline constexpr double k_chime_first_hz = 1318.51;   // E6
inline constexpr double k_chime_second_hz = 1046.50;  // C6, struck k_chime_second_delay later
inline constexpr double k_chime_second_delay = 0.18;

// The chime in `format`: the same signal on every channel, starting and ending at silence.
Samples default_sound(AudioFormat format);

}  // namespace sound
