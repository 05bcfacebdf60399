// A game left to itself is lost and ends by itself: the screen keeps only the stars and the failure message in
// its green label through the pause and the sound, the built-in chime plays where the wave file is missing, and
// the program ends with status 0.

#include <gtest/gtest.h>

#include "forms/sound/path_mapping.h"
#include "tests/e2e/capture.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scene.h"
#include "tests/sound/signal_analysis.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(LostGame, EndsByItselfWithTheFailureMessageAndTheChime) {
    if (const auto wave = sound::system_sound_file("c:\\asound\\haga.wav"))
        GTEST_SKIP() << "the lost game's wave file stands at " << wave->string() << ": the chime would not play";
    e2e::Session session;
    // The ship left standing in the aliens' way: they run into it, or a mothership's bomb falls on it.
    session.move_pointer(640, session.size().height - 4);
    e2e::Game& game = session.start_game();
    session.wait_for_window("Korvane");

    std::optional<e2e::Image> last_label;
    const auto end = e2e::wait_for_end_picture(session, game, 30s, &last_label);
    if (last_label) last_label->save_ppm(session.dir() / "last_label.ppm");
    ASSERT_TRUE(end.has_value()) << "no picture of the label alone over the stars; the game "
                                 << (game.running() ? "still runs" : "has ended");
    end->image.save_ppm(session.dir() / "end.ppm");
    EXPECT_EQ(e2e::failure_message_mismatch(end->image, end->label), "");

    // The picture stands through the sound as well: once the device has been opened for it and takes samples,
    // the screen is still the same.
    const fs::path audio = session.dir() / "audio.raw";
    e2e::wait_until(
        [&] {
            std::error_code missing;
            const std::uintmax_t bytes = fs::file_size(audio, missing);
            return (!missing && bytes > 0) || !game.running();
        },
        10s, 1ms);
    game.pause();
    ASSERT_TRUE(game.running()) << "the game ended before its sound was seen to play";
    const e2e::Image during_sound = session.screenshot();
    game.resume();
    EXPECT_TRUE(during_sound.pixels == end->image.pixels) << "the screen changed after the end's paint";

    const auto status = game.wait_for_exit(30s);
    ASSERT_TRUE(status.has_value()) << "the game did not end after its end picture";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(game.stderr_text(), "");

    // The wave file is missing, so the default chime plays: every sample of it, and nothing else that is heard.
    const sound::Samples capture = e2e::read_capture(audio);
    EXPECT_EQ(e2e::only_chime_mismatch(capture), "");
    const auto heard = sound_test::sound_span(capture, sound::k_preferred_format);
    ASSERT_TRUE(heard);
    EXPECT_NEAR(static_cast<double>(heard->frames) / sound::k_preferred_format.frequency, 0.8, 0.01);
}

}  // namespace
