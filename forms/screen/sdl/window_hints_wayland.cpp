// What the game needs of a Wayland compositor beyond what SDL gives.

#include "forms/screen/sdl/window_hints_wayland.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace screen::wayland {

namespace {

// What the compositor of WAYLAND_DISPLAY offers, looked at once, on a connection of the look's own.
struct Compositor {
    bool answered = false;
    bool seat = false;
    std::int32_t largest_scale = 1;
};

struct Look {
    wl_registry* registry = nullptr;
    Compositor compositor;
    std::vector<wl_output*> outputs;
};

void output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     const char*, const char*, std::int32_t) {}
void output_mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void output_done(void*, wl_output*) {}
void output_text(void*, wl_output*, const char*) {}  // its name and description, which version 2 never sends
void output_scale(void* data, wl_output*, std::int32_t factor) {
    auto& compositor = static_cast<Look*>(data)->compositor;
    compositor.largest_scale = std::max(compositor.largest_scale, factor);
}

void note_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* look = static_cast<Look*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0) look->compositor.seat = true;
    // An output tells its scale from version 2 on.
    if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        static const wl_output_listener k_output{output_geometry, output_mode, output_done,
                                                 output_scale,    output_text, output_text};
        auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(output, &k_output, look);
        look->outputs.push_back(output);
    }
}

void forget_global(void*, wl_registry*, std::uint32_t) {}

Compositor look_at_compositor() {
    Look look;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return look.compositor;
    look.registry = wl_display_get_registry(display);
    static const wl_registry_listener k_listener{note_global, forget_global};
    wl_registry_add_listener(look.registry, &k_listener, &look);
    // The first round trip names the globals; the second brings the outputs' own events.
    look.compositor.answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
    for (wl_output* output : look.outputs) wl_output_destroy(output);
    wl_registry_destroy(look.registry);
    wl_display_disconnect(display);
    return look.compositor;
}

const Compositor& compositor() {
    static const Compositor looked = look_at_compositor();
    return looked;
}

}  // namespace

bool compositor_can_run_game(std::string& reason) {
    // SDL 2.26's Wayland driver sets its mouse up on the compositor's seat without looking whether there is one,
    // and dereferences the missing seat of a compositor that offers none (a headless one): its globals are
    // looked at here first.
    if (!compositor().answered || compositor().seat) return true;  // what SDL cannot connect to, SDL reports
    reason = "the Wayland compositor offers no seat: no pointer or keyboard to play with";
    return false;
}

bool draws_at_higher_density() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name && compositor().answered && compositor().largest_scale > 1;
}

bool display_was_lost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    return wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace screen::wayland
