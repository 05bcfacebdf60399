#pragma once
// What the SDL window needs of the platform's window system beyond what SDL gives. Linux implements them for X11
// and Wayland, whichever SDL opened (window_hints_linux.cpp), Windows (window_hints_windows.cpp) and the browser's
// page (window_hints_web.cpp); where there is none of them, they do nothing (window_hints_none.cpp).

#include <SDL_video.h>

#include <vector>

#include "forms/screen/screen.h"

namespace screen {

// Readies the process before SDL's video driver `driver` opens its display. On X11 the input method that SDL
// opens with the display is given an empty compose table: the game takes keys, never text, and Xlib's reading of
// the locale's table of some thousands of sequences would cost more CPU than the rest of SDL's start. Any other
// driver finds the environment as the user left it.
void before_opening_display(const char* driver);

// Readies the window before it is first mapped: the X server fills it with black wherever it has nothing to show
// yet, so it is black from the instant it appears; and it asks every window manager for no decorations. SDL asks
// through the Motif hints only when some other client has already named them on the server, and otherwise makes
// the window a transient of the root, which not every window manager reads as "no frame".
void prepare_window(SDL_Window* window);

// The flags, beside hidden, borderless and skip-taskbar, that make the window at its monitor's place and size
// cover that monitor: the fullscreen state on the desktop's own mode, which window managers give over their
// panels; none on Windows, where the window's place and size already cover the monitor, taskbar included.
Uint32 covering_flags();

// Called when the window manager has moved the window to (x, y) on the display, `monitor` being where it was made
// to cover: on X11, a window manager that framed it as a plain window rather than grant the fullscreen state it
// was mapped with (weston's now and then does, when the request and the window's surface reach it in the wrong
// order) is asked once more, once a game.
void window_moved(SDL_Window* window, int x, int y, const SDL_Rect& monitor);

// Where the window system's own exposures say which part of the window must be drawn again (X11's, each with its
// area), they are read as they come off the connection (prepare_window starts that), and SDL's exposed event,
// which names no area and stands for several merged, brings those read since the last. There the window shows
// black wherever nothing has been presented to it (prepare_window's background), so a black first frame need bring
// only what is drawn over the black; and the exposures that the server sends a newly mapped window before the
// program has drawn it ask for nothing more. Elsewhere the first frame and each exposure bring the whole frame.
bool reads_exposures_itself();

// The areas of the window that the exposures read since the last call ask to have drawn again, but for those sent
// before the request numbered `whole_frame_given` brought the whole frame; none where the exposures are not read.
std::vector<Rect> take_exposures(unsigned long whole_frame_given);

// Called before the first frame reaches the shown window. On X11 it clears the window, black on black: a server
// that draws the pointer itself (Xvfb, Xvnc, a virtual machine's without a hardware cursor) keeps one region of
// all that was drawn while the pointer shows, never emptied, and each drawing costs in proportion to the pieces
// of that region; cleared whole, the region is one rectangle for good, whatever the frames bring after it.
void first_frame_coming(SDL_Window* window);

// The number that the window's connection will give its next request (0 where there is none to number).
unsigned long next_request(SDL_Window* window);

// Whether the program's clock stops while its window is unseen: in the browser, where a page behind another tab
// would otherwise go on playing a game that nobody sees.
bool pauses_while_hidden();

// Called after each present: on Windows, reads the window's messages into SDL's queue, without handling any, so
// that what was presented reaches the screen even when no event is read for a while (the end's pause); in the
// browser, gives the page back to the browser for a moment, so that it paints.
void after_present();

// The video driver to try before SDL's own order, or nullptr for SDL's order alone. On Linux SDL tries X11 first,
// through XWayland on a Wayland desktop, which costs least; where the compositor's outputs are scaled, Wayland's
// own is tried first, since only it draws at the output's density. A driver named in SDL_VIDEODRIVER is taken as
// it stands.
const char* preferred_video_driver();

// Whether `window` is drawn through an SDL renderer (renderer_frame.h) rather than its own surface: where SDL's
// driver has no window framebuffer (Wayland's), or where the window has more pixels than the game's screen (a
// scaled Windows monitor, whose screen is its size in logical pixels).
bool draws_through_renderer(SDL_Window* window);

}  // namespace screen
