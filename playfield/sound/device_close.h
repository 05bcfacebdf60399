#pragma once
// Closing an SDL audio device without being held by it: true when the device closed, false when it was left to
// close on its own (and SDL's audio must not be touched again).

#include <SDL_audio.h>

namespace sound {

bool close_within_deadline(SDL_AudioDeviceID device);

}  // namespace sound
