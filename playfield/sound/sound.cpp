// Placeholder: no sound yet.
#include "sound.h"
namespace sound {
std::int32_t sndPlaySoundA(const char*, std::uint32_t) { return 0; }
std::optional<std::filesystem::path> map_drive_path(std::string_view, const std::filesystem::path&) { return std::nullopt; }
}
