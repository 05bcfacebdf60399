// Drive paths on this file system: the drive is a folder, names are matched without regard to case.

#include "forms/sound/path_mapping.h"

#include <algorithm>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace sound {

namespace {

namespace fs = std::filesystem;

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char fold_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold_ascii(x) == fold_ascii(y); });
}

std::vector<std::string> split_components(std::string_view text) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !is_separator(text[end])) ++end;
        if (end > start) components.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// A look that failed for want of memory is out of memory, not a name that matches nothing.
void throw_if_out_of_memory(const std::error_code& error) {
    if (error == std::errc::not_enough_memory) throw std::bad_alloc();
}

// The entry of `directory` that `name` names: the exact name when it exists, otherwise the first in byte order
// of the names that differ from it only in the case of ASCII letters. A folder that cannot be listed still
// gives a name that exists as it is. On a file system that itself ignores case, the exact name "exists" in any
// case: the listing says which name it really has.
std::optional<fs::path> find_entry(const fs::path& directory, const std::string& name) {
    std::error_code error;
    const fs::path exact = directory / name;
    const bool exists = fs::symlink_status(exact, error).type() != fs::file_type::not_found && !error;
    throw_if_out_of_memory(error);

    std::optional<std::string> best;
    fs::directory_iterator entries(directory, fs::directory_options::skip_permission_denied, error);
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        const std::string candidate = entries->path().filename().string();
        if (candidate == name) return exact;
        if (equal_ignoring_ascii_case(candidate, name) && (!best || candidate < *best)) best = candidate;
    }
    throw_if_out_of_memory(error);
    if (exists && (error || !best)) return exact;
    if (error || !best) return std::nullopt;
    return directory / *best;
}

// The components of a drive path after its drive, or nullopt when it is no drive path or leaves its drive.
std::optional<std::vector<std::string>> drive_path_components(std::string_view windows_path) {
    if (windows_path.size() < 3 || !is_ascii_letter(windows_path[0]) || windows_path[1] != ':' ||
        !is_separator(windows_path[2])) {
        return std::nullopt;
    }
    std::vector<std::string> components = split_components(windows_path.substr(3));
    for (const std::string& name : components) {
        if (name == "." || name == "..") return std::nullopt;
    }
    return components;
}

std::optional<fs::path> walk_drive(const std::vector<std::string>& components, const fs::path& drive_root) {
    std::error_code error;
    if (!fs::is_directory(drive_root, error)) return std::nullopt;
    fs::path found = drive_root;
    for (const std::string& name : components) {
        std::optional<fs::path> entry = find_entry(found, name);
        if (!entry) return std::nullopt;
        found = std::move(*entry);
    }
    return found;
}

}  // namespace

std::optional<fs::path> find_sound_file(std::string_view windows_path, const fs::path& drive_root,
                                        const std::vector<fs::path>& folders) {
    const std::optional<std::vector<std::string>> components = drive_path_components(windows_path);
    if (!components) return std::nullopt;
    if (std::optional<fs::path> on_drive = walk_drive(*components, drive_root)) return on_drive;
    if (components->empty()) return std::nullopt;  // the drive itself has no name to look for
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        if (std::optional<fs::path> entry = find_entry(folder, components->back())) return entry;
    }
    return std::nullopt;
}

}  // namespace sound
