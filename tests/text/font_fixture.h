#pragma once
// Fonts as the tests need them: the label's request, the test fonts by name, and folders that hold only chosen
// font files, so a test decides which faces exist, whatever this machine has installed.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/typeface.h"
#include "forms/text/font_folder_face_finder.h"
#include "forms/text/freetype_typeface.h"

namespace text_test {

inline runtime::FontRequest label_font() { return {"Comic Sans MS", 18, true, true}; }

// A file of the build's test font folder, which holds exactly the faces below, from the packages that the
// test dependencies install by name.
inline std::string test_font(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(KORVANE_TEST_FONTS) / name;
    if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("no test font " + file.string());
    return file.string();
}

inline std::string comic_neue(const std::string& style) { return test_font("ComicNeue-" + style + ".otf"); }
inline std::string dejavu_sans(const std::string& style) {
    return test_font(style.empty() ? "DejaVuSans.ttf" : "DejaVuSans-" + style + ".ttf");
}

// A folder of its own holding copies of test fonts, each under the name a test gives it.
class FontFolder {
public:
    explicit FontFolder(const std::vector<std::pair<std::string, std::string>>& files = {}) {
        static std::atomic<int> made{0};
        path_ = std::filesystem::temp_directory_path() /
                ("korvane-fonts-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
                 std::to_string(made++));
        std::filesystem::create_directories(path_);
        for (const auto& [font, name] : files) add(font, name);
    }
    ~FontFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;

    // Copies `font` in as `name` (a path below the folder, subfolders included); returns the copy's path.
    std::string add(const std::string& font, const std::string& name) {
        const std::filesystem::path copy = path_ / name;
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(font, copy, std::filesystem::copy_options::overwrite_existing);
        return copy.string();
    }
    // As the finder names a file it found: with the system's own separators.
    std::string operator/(const std::string& name) const { return (path_ / name).make_preferred().string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The label's renderer over one folder of fonts: every test font unless told otherwise.
inline text::FreetypeTypeface typeface_over(const std::filesystem::path& folder = KORVANE_TEST_FONTS) {
    return text::FreetypeTypeface(
        std::make_unique<text::FontFolderFaceFinder>(std::vector<std::filesystem::path>{folder}));
}

}  // namespace text_test
