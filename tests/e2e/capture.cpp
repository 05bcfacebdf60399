/*
 * Turns the raw bytes of a recording into 16-bit samples and judges whether the chime is all that
 * is heard in them. The chime is first searched for sample by sample; then the stretch of sound in
 * the recording is compared with the chime's own, moved to where it was found, so silence around
 * it is accepted.
 */
#include "tests/e2e/capture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/sound/signal_analysis.h"

namespace e2e {

sound::Samples read_capture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    sound::Samples samples(bytes.size() / 2);
    // Low byte first: 0x34 0x12 gives 0x1234, 0xFF 0xFF gives -1. An odd last byte is left out by
    // the division above.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return samples;
}

std::string only_chime_mismatch(const sound::Samples& capture) {
    const sound::AudioFormat format = sound::k_preferred_format;
    const sound::Samples chime = sound_test::whole_chime(format);
    const auto at = sound_test::find_samples(capture, chime, format);
    std::ostringstream problem;
    if (!at) {
        problem << "the chime is not in the " << sound::frame_count(capture, format) << " frames played";
        return problem.str();
    }
    const auto heard = sound_test::sound_span(capture, format);
    const auto chime_heard = sound_test::sound_span(chime, format);
    if (!heard || !chime_heard) return "the chime is silent";
    if (heard->first != *at + chime_heard->first || heard->frames != chime_heard->frames) {
        problem << "something besides the chime was heard: " << heard->frames << " frames from frame " << heard->first
                << ", the chime's " << chime_heard->frames << " from frame " << *at + chime_heard->first;
    }
    return problem.str();
}

}  // namespace e2e
