// What the game needs of a Wayland compositor beyond what SDL gives.

#include "linux_window_hints.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstring>

namespace screen::wayland {

namespace {

void note_global(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}

void forget_global(void*, wl_registry*, std::uint32_t) {}

}  // namespace

bool compositor_can_run_game(std::string& reason) {
    // SDL 2.26's Wayland driver sets its mouse up on the compositor's seat without looking whether there is one,
    // and dereferences the missing seat of a compositor that offers none (a headless one): its globals are
    // looked at here first, on a connection of this look's own.
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return true;  // SDL cannot connect either, and says why
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener k_listener{note_global, forget_global};
    wl_registry_add_listener(registry, &k_listener, &seat);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered || seat) return true;
    reason = "the Wayland compositor offers no seat: no pointer or keyboard to play with";
    return false;
}

bool display_was_lost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    return wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace screen::wayland
