// Windows paths on this file system: drive to root, backslashes to separators, names matched without case.

#include "sound.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace sound {

namespace {

namespace fs = std::filesystem;

// Windows-1252 at 0x80..0x9F; the five unassigned bytes keep their own value, as Windows converts them.
constexpr char32_t k_cp1252_high_controls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178,
};

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// File names here are UTF-8; the caller's text is in the Windows code page.
std::string cp1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x80 && byte < 0xA0) {
            append_utf8(out, k_cp1252_high_controls[byte - 0x80]);
        } else {
            append_utf8(out, byte);
        }
    }
    return out;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

char fold_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return fold_ascii(x) == fold_ascii(y);
           });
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

// The entry of `directory` that `name` names: the exact name when it exists, otherwise the first in byte order
// of the names that differ from it only in the case of ASCII letters.
std::optional<fs::path> find_entry(const fs::path& directory, const std::string& name) {
    std::error_code error;
    const fs::path exact = directory / name;
    if (fs::symlink_status(exact, error).type() != fs::file_type::not_found && !error) return exact;

    std::optional<std::string> best;
    fs::directory_iterator entries(directory, fs::directory_options::skip_permission_denied, error);
    if (error) return std::nullopt;
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return std::nullopt;
        const std::string candidate = entries->path().filename().string();
        if (equal_ignoring_ascii_case(candidate, name) && (!best || candidate < *best)) best = candidate;
    }
    if (!best) return std::nullopt;
    return directory / *best;
}

}  // namespace

std::optional<fs::path> map_drive_path(std::string_view windows_path, const fs::path& root) {
    const std::string text = cp1252_to_utf8(windows_path);
    std::string_view rest = text;
    if (rest.empty()) return std::nullopt;

    const bool has_drive = rest.size() >= 2 && rest[1] == ':' &&
                           ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z'));
    if (has_drive) {
        rest.remove_prefix(2);
    } else if (rest.size() >= 2 && is_separator(rest[0]) && is_separator(rest[1])) {
        return std::nullopt;  // \\server\share, \\?\..., \\.\device: nothing of the kind here
    }
    const bool from_root = !rest.empty() && is_separator(rest.front());

    fs::path base;
    if (from_root) {
        base = root;
    } else {
        std::error_code error;
        base = fs::current_path(error);
        if (error) return std::nullopt;
    }

    // Dots are resolved by name before anything is looked up, so "..\" leaves the directory the path names,
    // not the one a symbolic link points into.
    std::vector<std::string> names;
    for (std::string& component : split_components(rest)) {
        if (component == ".") continue;
        if (component == "..") {
            if (!names.empty()) {
                names.pop_back();
            } else if (!from_root) {
                base = base.parent_path();
            }
            continue;
        }
        names.push_back(std::move(component));
    }

    std::error_code error;
    if (!fs::is_directory(base, error)) return std::nullopt;
    fs::path found = base;
    for (const std::string& name : names) {
        std::optional<fs::path> entry = find_entry(found, name);
        if (!entry) return std::nullopt;
        found = std::move(*entry);
    }
    return found;
}

}  // namespace sound
