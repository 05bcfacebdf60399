#include "forms/text/font_folder_face_finder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "forms/text/font_families.h"

namespace text {

namespace {

namespace fs = std::filesystem;

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool is_font_file(const fs::path& file) {
    const std::string extension = lower(file.extension().string());
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

// Every font file under the folders, by its name in lower case; where two folders hold one name, the earlier
// folder's. Within a folder, files come in name order, so the first file of all does not depend on the order the
// file system lists them in.
struct FontIndex {
    std::map<std::string, fs::path> by_name;
    fs::path first;
};

FontIndex index_fonts(const std::vector<fs::path>& folders) {
    FontIndex index;
    for (const auto& folder : folders) {
        std::error_code error;
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            if (it->is_regular_file(error) && is_font_file(it->path())) files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (index.first.empty()) index.first = file;
            index.by_name.emplace(lower(file.filename().string()), file);
        }
    }
    return index;
}

// The best face there is of the families `in_play` accepts: one with every style asked for at once, else the one
// with the most of them, the table's order breaking ties.
template <typename InPlay>
std::optional<FontFace> best_face(const FontIndex& index, InPlay in_play, bool bold, bool italic) {
    std::optional<FontFace> best;
    int best_score = -1;
    for (const FaceFile& known : known_face_files()) {
        if (!in_play(known.family)) continue;
        const auto found = index.by_name.find(lower(known.file));
        if (found == index.by_name.end()) continue;
        const int score = (bold && known.bold) + (italic && known.italic);
        if (score <= best_score) continue;
        best = FontFace{found->second.string(), 0, std::string(known.family), known.bold, known.italic};
        best_score = score;
        if (score == bold + italic) break;
    }
    return best;
}

std::optional<FontFace> face_of_family(const FontIndex& index, std::string_view family, bool bold, bool italic) {
    return best_face(
        index, [&](std::string_view known) { return same_family(known, family); }, bold, italic);
}

std::optional<FontFace> known_face(const FontIndex& index, const runtime::FontRequest& font) {
    if (!font.family.empty()) {
        if (auto face = face_of_family(index, font.family, font.bold, font.italic)) return *face;
        if (const std::string_view stand_in = stand_in_for(font.family); !stand_in.empty())
            if (auto face = face_of_family(index, stand_in, font.bold, font.italic)) return *face;
    }
    const auto is_sans = [](std::string_view family) {
        const auto sans = sans_families();
        return std::any_of(sans.begin(), sans.end(), [&](std::string_view s) { return same_family(s, family); });
    };
    return best_face(index, is_sans, font.bold, font.italic);
}

}  // namespace

FontFolderFaceFinder::FontFolderFaceFinder(std::vector<std::filesystem::path> folders,
                                           std::vector<std::filesystem::path> last_resort)
    : folders_(std::move(folders)), last_resort_(std::move(last_resort)) {}

FontFace FontFolderFaceFinder::find(const runtime::FontRequest& font) {
    const FontIndex index = index_fonts(folders_);
    if (auto face = known_face(index, font)) return *face;
    const FontIndex own = index_fonts(last_resort_);
    if (auto face = known_face(own, font)) return *face;
    if (!index.first.empty()) return FontFace{index.first.string(), 0, {}, false, false};
    if (!own.first.empty()) return FontFace{own.first.string(), 0, {}, false, false};
    return {};
}

}  // namespace text
