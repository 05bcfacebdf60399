// In the browser SDL's audio has no thread of its own: the browser's audio callbacks feed it, and closing only
// disconnects them, at once.

#include "device_close.h"

namespace sound {

bool close_within_deadline(SDL_AudioDeviceID device) {
    SDL_CloseAudioDevice(device);
    return true;
}

}  // namespace sound
