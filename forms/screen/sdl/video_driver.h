#pragma once
// Which of SDL's video drivers opened the display, for the files that serve more than one of them.

#include <SDL_video.h>

#include <cstring>

namespace screen {

inline bool video_driver_is(const char* driver) {
    const char* current = SDL_GetCurrentVideoDriver();
    return current && std::strcmp(current, driver) == 0;
}

}  // namespace screen
