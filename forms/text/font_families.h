#pragma once
// The families that the label's lookup knows by name, in one table: which installed family stands in for a
// missing one, which families are a sans, and the file name of each face where fonts are found by file.

#include <span>
#include <string_view>

namespace text {

struct FaceFile {
    std::string_view family;
    bool bold;
    bool italic;
    std::string_view file;  // as it is named in a fonts folder; matched without regard to case
};

// Every face known by file name, family by family.
std::span<const FaceFile> known_face_files();

// The installed family that stands in for `family`; empty where it has none.
std::string_view stand_in_for(std::string_view family);

// The sans families to fall back on where neither the family nor its stand-in is installed, the first first.
std::span<const std::string_view> sans_families();

bool same_family(std::string_view a, std::string_view b);

}  // namespace text
