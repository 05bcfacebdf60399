// What the game pushes to the X server, counted by the pixel counter preloaded into it (tools/pushed_pixels.cpp):
// of its first frame only what is drawn over the black the window shows, and that once, though the server sends
// a new window its exposures before the game has drawn it; and after a part of its window was covered, that part
// again, not the whole frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "tests/e2e/harness.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr e2e::ScreenSize k_screen{3840, 2160, 24};
constexpr std::uint64_t k_frame = std::uint64_t{3840} * 2160;

struct Counts {
    std::uint64_t pushed = 0, changed = 0;
};

// The game's counts, from the one file its counter keeps in `dir`.
Counts counts_in(const fs::path& dir) {
    Counts counts;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream file(entry.path(), std::ios::binary);
        file.read(reinterpret_cast<char*>(&counts), sizeof counts);
    }
    return counts;
}

TEST(PushedPixels, TheFirstFrameOnceAndAnExposedPartAlone) {
    e2e::Session session(k_screen);
    const fs::path dir = session.dir() / "pixels";
    fs::create_directories(dir);
    e2e::Game& game = session.start_game([&](e2e::Environment& environment) {
        environment.set("LD_PRELOAD", KORVANE_PIXEL_COUNTER).set("KORVANE_BENCH_PIXELS_DIR", dir.string());
    });
    session.wait_for_window("Korvane");

    // The first frame and some ticks' changes: by then the exposures and size changes of the window's making
    // have been read. The window shows black until drawn, so the first frame brings only what is drawn over the
    // black: the aliens, the ship, the motherships and the stars, some tens of thousands of pixels.
    ASSERT_TRUE(e2e::wait_until([&] { return counts_in(dir).changed >= 50'000 || !game.running(); }, 10s));
    game.pause();
    const Counts started = counts_in(dir);
    game.resume();
    ASSERT_TRUE(game.running()) << game.stderr_text();
    EXPECT_LT(started.pushed, k_frame / 4) << "the first frame was pushed whole";

    // A part covered and uncovered is pushed again, alone: the part is three million pixels, the whole frame
    // over eight.
    const e2e::Box part{0, 0, 2000, 1500};
    const std::uint64_t part_pixels = std::uint64_t{2000} * 1500;
    const Window cover = session.cover(part.x, part.y, part.width, part.height);
    const Counts covered = counts_in(dir);
    session.uncover(cover);
    ASSERT_TRUE(
        e2e::wait_until([&] { return counts_in(dir).pushed >= covered.pushed + part_pixels || !game.running(); }, 10s))
        << "the uncovered part was not pushed again";
    game.pause();
    const Counts exposed = counts_in(dir);
    game.resume();
    ASSERT_TRUE(game.running()) << game.stderr_text();
    EXPECT_LT(exposed.pushed - covered.pushed, part_pixels + k_frame / 4) << "more than the uncovered part was pushed";
    session.quit_with_f1();
    EXPECT_TRUE(game.wait_for_exit(10s).has_value());
}

}  // namespace
