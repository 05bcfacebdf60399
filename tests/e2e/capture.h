#pragma once
// What the game played, as SDL's disk driver wrote it into the session's folder (audio.raw), and what the tests
// ask of it.

#include <filesystem>
#include <string>

#include "forms/sound/audio_format.h"

namespace e2e {

// The device's 16-bit samples as they were played, in sound::k_preferred_format.
sound::Samples read_capture(const std::filesystem::path& file);

// "" when the capture holds the default chime, every sample of it, and nothing else that is heard; otherwise
// what is wrong.
std::string only_chime_mismatch(const sound::Samples& capture);

}  // namespace e2e
