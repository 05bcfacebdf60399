#include "forms/screen/sdl/sdl_screen.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

#include "forms/platform/printable.h"
#include "forms/platform/quiet_standard_error.h"
#include "forms/platform/sleep.h"
#include "forms/screen/sdl/errors_and_exits.h"
#include "forms/screen/sdl/renderer_frame.h"
#include "forms/screen/sdl/screen_area.h"
#include "forms/screen/sdl/sdl_events.h"
#include "forms/screen/sdl/window_hints.h"

namespace screen {

namespace {

// The frame's own layout: 0x00RRGGBB in one 32-bit word. A window surface in it is written by the runtime
// directly; any other is fed by conversion of the presented rectangles alone.
constexpr Uint32 k_frame_format = SDL_PIXELFORMAT_RGB888;

// SDL's reasons are one line as a rule; this keeps the report one line whatever the reason.
std::string one_line(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return platform::printable(text);
}

// Opens SDL's video on a display that a person can see. Left to choose, this SDL falls back to its offscreen
// driver when there is no display, which would play the whole game unseen and end as if all had gone well. A
// driver the user names in SDL_VIDEODRIVER is taken as it stands. What the display libraries print on their own
// while a driver is tried (libwayland's complaint, libX11's about authorization) is dropped: the reason SDL gives
// makes the one line of the report.
bool open_video(std::string& reason) {
    const platform::QuietStandardError quiet;
    if (const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        if (!display_can_run_game(named, reason)) return false;
        before_opening_display(named);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        reason = one_line(SDL_GetError());
        return false;
    }
    std::vector<std::string> drivers;
    if (const char* preferred = preferred_video_driver()) drivers.emplace_back(preferred);
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        if (drivers.empty() || drivers.front() != SDL_GetVideoDriver(i)) drivers.emplace_back(SDL_GetVideoDriver(i));
    }
    for (const std::string& driver : drivers) {
        if (driver == "offscreen" || driver == "dummy" || !worth_trying(driver.c_str())) continue;
        // A display that cannot run the game is never opened; its reason is the one that tells.
        if (std::string refused; !display_can_run_game(driver.c_str(), refused)) {
            reason = refused;
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        before_opening_display(driver.c_str());
        const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (opened) return true;
        // The first driver's reason is the one that tells: X11's, on the machines this runs on.
        if (reason.empty()) reason = one_line(SDL_GetError());
    }
    if (reason.empty()) reason = "no video driver for a display";
    return false;
}

class SdlScreen final : public Screen {
public:
    SdlScreen(SDL_Window* window, const SDL_Rect& monitor, const SdlScreenOptions& options)
        : window_(window),
          window_id_(SDL_GetWindowID(window)),
          left_(monitor.x),
          top_(monitor.y),
          width_(monitor.w),
          height_(monitor.h),
          title_(options.title),
          message_boxes_(options.message_boxes),
          window_surface_(options.window_surface ? options.window_surface : SDL_GetWindowSurface),
          reads_exposures_(reads_exposures_itself()),
          reports_visibility_(pauses_while_hidden()) {
        if (options.pointer && options.pointer->width > 0) set_pointer(*options.pointer);
        SDL_ShowCursor(SDL_ENABLE);
        SDL_AddEventWatch(note_size_change, this);
        // The window maps black from its own background; its surface is made when the first frame is composed.
        prepare_window(window_);
    }

    ~SdlScreen() override {
        SDL_DelEventWatch(note_size_change, this);
        if (window_outlives_game()) return;
        rendered_.reset();
        SDL_DestroyWindow(window_);
        if (cursor_) SDL_FreeCursor(cursor_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // The window covers the primary monitor: its place on the display is the monitor's corner, which is (0, 0)
    // only where the primary monitor is the top-left one.
    int left() const override { return left_; }
    int top() const override { return top_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    Frame frame() override {
        if (!surface_taken_) take_window_surface();
        if (rendered_) return {rendered_->pixels(), width_, height_, width_};
        if (direct_) return {static_cast<std::uint32_t*>(surface_->pixels), width_, height_, surface_->pitch / 4};
        return {own_.data(), width_, height_, width_};
    }

    void present(std::span<const Rect> rects) override {
        if (!surface_ && !rendered_) return;
        const Rect bounds = rendered_ ? Rect{0, 0, width_, height_}
                                      : Rect{0, 0, std::min(width_, surface_->w), std::min(height_, surface_->h)};
        update_.clear();
        for (const Rect& rect : rects) {
            const Rect part = intersect(rect, bounds);
            if (part.empty()) continue;
            if (!direct_ && !rendered_) convert(part);
            update_.push_back({part.x, part.y, part.w, part.h});
        }
        if (update_.empty()) return;
        // Exposures the server sent before it reads this whole frame ask for nothing more: a frame presented
        // whole, or the first one where the window showed black until then (the rest of it is black).
        const bool whole = std::any_of(update_.begin(), update_.end(), [&](const SDL_Rect& r) {
            return r.x == 0 && r.y == 0 && r.w == bounds.w && r.h == bounds.h;
        });
        if (shown_ && !presented_shown_) first_frame_coming(window_);
        if (shown_ && (whole || (!presented_shown_ && reads_exposures_))) whole_frame_given_ = next_request(window_);
        if (shown_) presented_shown_ = true;
        if (rendered_) rendered_->present(update_);
        else SDL_UpdateWindowSurfaceRects(window_, update_.data(), static_cast<int>(update_.size()));
        after_present();
        if (!shown_) presented_hidden_ = true;
    }

    void show() override {
        SDL_ShowWindow(window_);
        shown_ = true;
        if (!surface_taken_) return;
        take_window_surface();
        // What was presented while the window was hidden never reached the display.
        if (!presented_hidden_) return;
        const Rect whole{0, 0, width_, height_};
        present({&whole, 1});
    }

    std::optional<InputEvent> wait_event(std::optional<Clock::time_point> deadline) override {
        if (auto exposure = next_exposure()) return exposure;
        for (;;) {
            SDL_Event event;
            int got;
            if (!deadline) {
                got = SDL_WaitEvent(&event);
                // Waiting itself failed: nothing more will come, so the window counts as closed.
                if (!got) return InputEvent{InputKind::Closed};
            } else {
                const auto left = *deadline - Clock::now();
                if (left <= Clock::duration::zero()) {
                    got = SDL_PollEvent(&event);
                } else if (left < std::chrono::milliseconds(1)) {
                    // SDL waits in whole milliseconds: the last fraction is slept, so a timer is on time to within
                    // the clock's slack rather than up to a millisecond late. Input that comes meanwhile waits
                    // less than a millisecond.
                    platform::sleep_until(*deadline);
                    got = SDL_PollEvent(&event);
                } else {
                    // Rounded down: the wait ends at the deadline or just before it, never after it.
                    const auto ms = std::chrono::floor<std::chrono::milliseconds>(left).count();
                    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX)));
                }
                if (!got && Clock::now() >= *deadline) return std::nullopt;
            }
            if (got) {
                if (auto input = translate(event)) return input;
            }
        }
    }

    std::optional<InputEvent> poll_event() override {
        if (auto exposure = next_exposure()) return exposure;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (auto input = translate(event)) return input;
        }
        return std::nullopt;
    }

    bool shows_until_drawn(std::uint32_t pixel) const override { return pixel == 0 && reads_exposures_; }

    void show_error(const std::string& message) override {
        if (!message_boxes_) return;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_.c_str(), message.c_str(), window_);
    }

private:
    // Opaque pixels black, the rest transparent.
    void set_pointer(const PointerImage& image) {
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!picture) return;
        for (int y = 0; y < image.height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
            for (int x = 0; x < image.width; ++x) row[x] = image.is_opaque(x, y) ? 0xFF000000u : 0x00000000u;
        }
        cursor_ = SDL_CreateColorCursor(picture, image.hot_x, image.hot_y);
        SDL_FreeSurface(picture);
        if (cursor_) SDL_SetCursor(cursor_);
    }

    // SDL makes a window's surface anew when it sends a size change, and the event is read later: a size change
    // sent before the surface was taken (those of the window's making, read after the first frame) leaves the
    // surface as it is, and the frame with it. Called as SDL queues each event.
    static int note_size_change(void* screen, SDL_Event* event) {
        auto* self = static_cast<SdlScreen*>(screen);
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            event->window.windowID == SDL_GetWindowID(self->window_))
            self->size_changed_since_taken_ = true;
        return 1;
    }

    // The window's surface, got afresh after a size change. The frame keeps the size the runtime was given: a
    // surface in the frame's format and at least that big is the frame itself; any other is fed from a frame of
    // our own, which then holds what the runtime composed.
    void take_window_surface() {
        surface_taken_ = true;
        size_changed_since_taken_ = false;
        if (draws_through_renderer(window_)) {
            // The renderer's texture keeps the game's size whatever the window's pixels; it is made once.
            if (rendered_) return;
            std::string reason;
            rendered_ = RendererFrame::create(window_, width_, height_, reason);
            if (!rendered_) throw UndrawableWindow("cannot draw into the window: " + one_line(reason));
            return;
        }
        SDL_ClearError();
        surface_ = window_surface_(window_);
        // Without a surface every present would do nothing: a whole game that nobody sees, ended as if all went
        // well.
        if (!surface_) {
            const std::string reason = one_line(SDL_GetError());
            const char* driver = SDL_GetCurrentVideoDriver();
            throw UndrawableWindow(
                "cannot draw into the window: " +
                (reason.empty() ? "the " + std::string(driver ? driver : "") + " video driver gives it no surface"
                                : reason));
        }
        direct_ = surface_ && surface_->format->format == k_frame_format && surface_->w >= width_ &&
                  surface_->h >= height_ && surface_->pitch % 4 == 0;
        if (!direct_ && own_.empty()) own_.assign(static_cast<std::size_t>(width_) * height_, 0u);
    }

    void convert(const Rect& part) {
        const auto* from = own_.data() + static_cast<std::ptrdiff_t>(part.y) * width_ + part.x;
        auto* to =
            static_cast<Uint8*>(surface_->pixels) + part.y * surface_->pitch + part.x * surface_->format->BytesPerPixel;
        SDL_ConvertPixels(part.w, part.h, k_frame_format, from, width_ * 4, surface_->format->format, to,
                          surface_->pitch);
    }

    // The next of the window system's exposures that SDL's last exposed event brought, each an input of its own.
    std::optional<InputEvent> next_exposure() {
        if (exposures_.empty()) return std::nullopt;
        InputEvent input{InputKind::Exposed};
        input.area = exposures_.front();
        exposures_.pop_front();
        return input;
    }

    // The game's input of an event, after what the window system is told or asked as the event is read.
    std::optional<InputEvent> translate(const SDL_Event& event) {
        // A display that went away is no close of the window's: the game cannot go on, and says so.
        if (event.type == SDL_QUIT && display_was_lost(window_))
            throw LostDisplay("lost the connection to the display");
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED &&
            event.window.windowID == window_id_)
            window_moved(window_, event.window.data1, event.window.data2, {left_, top_, width_, height_});
        EventContext context;
        context.window_id = window_id_;
        context.modifiers = static_cast<Uint16>(SDL_GetModState());
        context.exposures_from_window_system = reads_exposures_;
        context.surface_current = surface_taken_ && !size_changed_since_taken_;
        context.reports_visibility = reports_visibility_;
        // SDL's exposed event brings the window system's exposures that came with it, each with its area.
        if (context.exposures_from_window_system && event.type == SDL_WINDOWEVENT &&
            event.window.event == SDL_WINDOWEVENT_EXPOSED && event.window.windowID == window_id_) {
            for (const Rect& area : take_exposures(whole_frame_given_)) exposures_.push_back(area);
            return next_exposure();
        }
        auto input = translate_event(event, context);
        // The old surface is gone with the old size.
        if (input && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            take_window_surface();
        return input;
    }

    SDL_Window* window_;
    Uint32 window_id_;
    SDL_Cursor* cursor_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<RendererFrame> rendered_;  // where the window is drawn through a renderer
    int left_, top_, width_, height_;
    std::string title_;
    bool message_boxes_;
    WindowSurfaceGetter window_surface_;
    // What the video driver that opened the display does, asked once: every event reads both.
    const bool reads_exposures_;
    const bool reports_visibility_;
    bool surface_taken_ = false;
    bool direct_ = false;
    bool shown_ = false;
    bool presented_hidden_ = false;
    bool size_changed_since_taken_ = false;
    bool presented_shown_ = false;  // anything presented since the window was shown
    // The request that brought the whole frame to the window system, last; 0 before any.
    unsigned long whole_frame_given_ = 0;
    std::vector<std::uint32_t> own_;
    std::vector<SDL_Rect> update_;
    std::deque<Rect> exposures_;  // brought by SDL's last exposed event and not yet handed on
};

}  // namespace

std::unique_ptr<Screen> open_sdl_screen(const SdlScreenOptions& options, std::string& error) {
    // SIGTERM, SIGINT and SIGHUP keep their default action, ending the game at once at any point (the end's pause
    // and sound included, when no event is read) with the status a shell expects of them. SDL's own handlers
    // would turn them into a quit event, which ends the game with status 0, and only when events are read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own surface, not a software OpenGL behind SDL's back: a fraction of the CPU and memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (std::string reason; !open_video(reason)) {
        error = display_not_opened(reason);
        return nullptr;
    }
    end_when_display_is_lost();
    // The game reads keys, never text: no input method should open over the playfield when a letter is typed.
    SDL_StopTextInput();

    SDL_Rect monitor{};
    if (std::string reason; !read_screen_area(monitor, options.smallest, reason)) {
        error = "cannot read the display's size: " + one_line(reason);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The window asks, through covering_flags, for what puts it over the whole primary monitor, where it is made:
    // on X11 the fullscreen state on the desktop's own mode, which the window manager gives over the monitor's
    // panels and stacks as any other window, so switching to another window still works. A bare X server, with no
    // window manager to ask, shows it where it is made, at the monitor's place and size.
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | covering_flags();
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), monitor.x, monitor.y, monitor.w, monitor.h, flags);
    if (!window) {
        error = "cannot open the window: " + one_line(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlScreen>(window, monitor, options);
}

Size scaled_to_fit(Size size, Size smallest) {
    if (size.width <= 0 || size.height <= 0) return size;
    // The side that needs the larger factor gets exactly its smallest; the other its own side times that factor,
    // rounded up.
    const long long w = size.width, h = size.height, sw = smallest.width, sh = smallest.height;
    if (sw <= w && sh <= h) return size;
    if (sw * h >= sh * w) return {static_cast<int>(sw), static_cast<int>((h * sw + w - 1) / w)};
    return {static_cast<int>((w * sh + h - 1) / h), static_cast<int>(sh)};
}

void report_unopened_screen(const std::string& title, const std::string& report) {
    if (!reports_need_a_message_box()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), report.c_str(), nullptr);
}

}  // namespace screen
