#pragma once
// What the end-to-end tests know of the game's picture: where its things stand on a screen of a given size, and
// how each is told apart in a screenshot. Places are pixels of the screen, which the game's window covers from
// its top-left corner; the game counts 15 twips to a pixel and maps a place in twips to floor(twips / 15).
//
//   ship_box(size, pointer_x)          the ship under the pointer, on its line 2500 twips above the bottom
//   alien_columns(width)               the fifteen formation aliens' columns, as the start-up lays them out
//   pointer_x_clear_of_aliens(size, x) a pointer x where no alien runs into the ship and the shot meets none: a
//                                      ship standing there is lost only to a mothership's bomb, on the second
//                                      mothership's run, seconds into the game
//   pointer_x_for_alien(size, element) a pointer x to shoot that alien from, and only that one
//   shows_alien(image, left, top)      the alien's box there: its two-pixel edge and its picture inside
//   alien_tops(image, column)          the tops of every whole alien box shown in that column
//   stars(image)                       the snow pixels
//   end_label(image)                   the end-of-game label's box, when it stands where the game puts it
//   failure_message_mismatch(image, label)  what of the label differs from the failure message as the game's
//                                      font draws it
//   wait_for_end_picture(session, game)  the end's picture: the label alone over the stars

#include <cstdint>
#include <optional>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

// Colours as the game paints them.
inline constexpr std::uint32_t k_black = 0x000000;
inline constexpr std::uint32_t k_snow = 0xFFFAFA;     // the stars
inline constexpr std::uint32_t k_red = 0xFF0000;      // the alien's body; also in the explosion and the motherships
inline constexpr std::uint32_t k_green = 0x00FF00;    // the shot, and the end label's background
inline constexpr std::uint32_t k_magenta = 0xFF00FF;  // the end label's text

inline constexpr int k_twips_per_pixel = 15;

// The alien's box: the template's 915 x 885 twips, a two-pixel edge around the picture's first 57 columns.
inline constexpr int k_alien_width = 61;
inline constexpr int k_alien_height = 59;

// The motherships' band: both cross at Top 2760 twips, 47 pixels high.
inline constexpr int k_mothership_top = 2760 / k_twips_per_pixel;
inline constexpr int k_mothership_height = 47;

// Where the end-of-game label's top-left corner stands: (3000, 5000) twips from the window's corner.
inline constexpr int k_label_left = 3000 / k_twips_per_pixel;
inline constexpr int k_label_top = 5000 / k_twips_per_pixel;

// The ship's box with the pointer at x: 70 x 55, centred under the pointer.
Box ship_box(const ScreenSize& size, int pointer_x);

struct AlienColumn {
    int element = 0;  // 1 to 15
    int row = 0;      // 1 to 3: elements 1-5, 6-10, 11-15
    double left_twips = 0;
    int left = 0;  // pixels
};
std::vector<AlienColumn> alien_columns(int screen_width);

// A pointer x, nearest to `wanted`, at which neither the ship's top-left corner nor the shot's column lies in an
// alien's span.
int pointer_x_clear_of_aliens(const ScreenSize& size, int wanted);

// A pointer x within the element's span and no other alien's, so that a shot from there meets that alien alone,
// and where the ship's corner lies outside the element's span, so that the alien is lost to nothing but the
// shot (and, where there is such an x, in no alien's span at all); nullopt where the element has no such x.
std::optional<int> pointer_x_for_alien(const ScreenSize& size, int element);

bool shows_alien(const Image& image, int left, int top);
std::vector<int> alien_tops(const Image& image, const AlienColumn& column);

struct Pixel {
    int x = 0, y = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};
std::vector<Pixel> stars(const Image& image);

// The end label: an opaque green box with the message in magenta, its top-left corner at (200, 333), with a
// two-pixel edge; nullopt when the screen shows no such box.
struct LabelSeen {
    Box box;          // the whole label, edge included
    int text_pixels;  // magenta, or the text's edges blended into the green
};
std::optional<LabelSeen> end_label(const Image& image);

// Empty when the label holds the failure message, "YOU HAVE YOU HAVE FAILED EARTH IS DEAD", as the label's font
// draws it (in this process, found by fontconfig as the game finds it): one line, centred, the label as high as
// the text; otherwise what differs. The text's red channel is its coverage, blended over the green.
std::string failure_message_mismatch(const Image& image, const LabelSeen& label);

// The pixels outside `box` that are neither black nor stars.
int lit_outside(const Image& image, const Box& box, std::string* first = nullptr);

// Watches the game until the screen shows the end label with nothing else but stars, as it stands through the
// end's pause and sound. The end's pause lasts only some 10 to 20 ms of the game's time where no sound follows:
// the game is held still at each look, and runs about a millisecond between looks, so that the label cannot come
// and go unseen. The end's paint may reach the screen in parts, so a picture with the label and a sprite still
// left is passed over. nullopt when the game has ended, or the timeout has passed, first; `last_label` then holds
// the last picture that showed the label. The game runs on when it returns.
struct EndPicture {
    Image image;
    LabelSeen label;
};
std::optional<EndPicture> wait_for_end_picture(Session& session, Game& game, Clock::duration timeout,
                                               std::optional<Image>* last_label = nullptr);

}  // namespace e2e
