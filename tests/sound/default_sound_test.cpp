// The default chime: short, clearly heard, free of clicks, and ringing at its two notes.

#include "tests/sound/signal_analysis.h"

#include "forms/sound/default_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace sound_test {
namespace {

using sound::AudioFormat;
using sound::Samples;

TEST(DefaultSound, ChimeIsShortHeardAndAliveOnEveryChannelAtAnyRate) {
    for (const AudioFormat format :
         {AudioFormat{44100, 2}, AudioFormat{48000, 1}, AudioFormat{22050, 6}, AudioFormat{8000, 1}}) {
        SCOPED_TRACE(testing::Message() << format.frequency << " Hz, " << format.channels << " channels");
        const Samples chime = whole_chime(format);
        const double seconds = static_cast<double>(sound::frame_count(chime, format)) / format.frequency;
        EXPECT_GE(seconds, 0.5);
        EXPECT_LE(seconds, 1.0);

        int peak = 0;
        for (const std::int16_t sample : chime) peak = std::max(peak, std::abs(static_cast<int>(sample)));
        EXPECT_GT(peak, 32767 / 5) << "too quiet to be noticed";
        EXPECT_LT(peak, 32767 / 2) << "too loud for a notice";

        const auto channels = static_cast<std::size_t>(format.channels);
        for (std::size_t i = 0; i < chime.size(); i += channels) {
            ASSERT_TRUE(std::all_of(chime.begin() + static_cast<std::ptrdiff_t>(i),
                                    chime.begin() + static_cast<std::ptrdiff_t>(i + channels),
                                    [&](std::int16_t s) { return s == chime[i]; }))
                << "channels differ at frame " << i / channels;
        }
    }
}

TEST(DefaultSound, ChimeFadesInAndOutWithoutAClick) {
    const AudioFormat format{44100, 1};
    const Samples chime = whole_chime(format);
    ASSERT_FALSE(chime.empty());
    EXPECT_EQ(chime.front(), 0);
    EXPECT_EQ(chime.back(), 0);
    // A click is a jump far larger than the tone's own steps; at 44100 Hz the highest overtone moves at most
    // about a fifth of the peak from one sample to the next.
    int largest_step = 0;
    for (std::size_t i = 1; i < chime.size(); ++i) {
        largest_step = std::max(largest_step, std::abs(chime[i] - chime[i - 1]));
    }
    EXPECT_LT(largest_step, 32767 / 8);
    EXPECT_LT(std::abs(chime[chime.size() - 2]), 200);
}

// The chime is made a piece at a time as the device plays it: however the pieces fall, even in the middle of a
// frame, it is the same sound, whole frames at a time, with nothing after its end.
TEST(DefaultSound, ChimeMadeInPiecesIsTheWholeChime) {
    const AudioFormat format{44100, 2};
    const Samples whole = whole_chime(format);
    for (const std::size_t piece_samples : {std::size_t{2}, std::size_t{7}, std::size_t{4096}, whole.size() + 10}) {
        SCOPED_TRACE(testing::Message() << piece_samples << " samples a piece");
        sound::Chime chime(format);
        EXPECT_EQ(chime.frames(), sound::frame_count(whole, format));
        Samples made, piece(piece_samples);
        while (const std::size_t written = chime.render(piece)) {
            ASSERT_EQ(written % 2, 0u) << "a piece ends inside a frame";
            made.insert(made.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(written));
        }
        EXPECT_EQ(made, whole);
        EXPECT_EQ(chime.render(piece), 0u);
    }
}

TEST(DefaultSound, ChimeRingsHighThenLow) {
    const AudioFormat format{44100, 1};
    const Samples chime = whole_chime(format);
    const auto split = static_cast<std::ptrdiff_t>(sound::k_chime_second_delay * format.frequency);
    const Samples first(chime.begin(), chime.begin() + split);
    const Samples second(chime.begin() + split * 2, chime.end());

    EXPECT_GT(tone_share(first, format, sound::k_chime_first_hz), 0.5);
    EXPECT_LT(tone_share(first, format, sound::k_chime_second_hz), 0.05);
    EXPECT_GT(tone_share(second, format, sound::k_chime_second_hz), 0.3);
}

}  // namespace
}  // namespace sound_test
