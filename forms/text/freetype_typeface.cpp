#include "forms/text/freetype_typeface.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "forms/platform/printable.h"
#include "forms/platform/regular_file.h"
#include "forms/platform/release_memory.h"
#include "forms/text/font_libraries.h"

namespace text {

namespace {

// The screen the designed sizes assume: 96 dots to the inch, 15 twips to the pixel.
constexpr unsigned k_dpi = 96;

constexpr long k_pixel = 64;  // FreeType's 26.6 fixed point

// A font file is read no further than this: a larger one is no font.
constexpr std::uintmax_t k_max_font_file_bytes = 32u * 1024u * 1024u;
// Whole pixels below a 26.6 value (rounded towards minus infinity), and the nearest.
int whole_pixels(long value) {
    return static_cast<int>(value >= 0 ? value / k_pixel : -((-value + k_pixel - 1) / k_pixel));
}
int rounded_pixels(long value) { return whole_pixels(value + k_pixel / 2); }

// The code points of UTF-8 text; a byte that starts no valid sequence stands for U+FFFD.
std::vector<char32_t> code_points(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x06 ? 2
                                   : (lead >> 4) == 0x0E ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past Unicode's last are not text.
        static constexpr char32_t k_least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && point >= k_least[length] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        points.push_back(valid ? point : U'\uFFFD');
        i += valid ? length : 1;
    }
    return points;
}

// FreeType reads a font file where it likes, through the platform's reader of regular files.
unsigned long read_font_file(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    const auto* file = static_cast<const platform::RegularFile*>(stream->descriptor.pointer);
    if (count == 0) return offset <= file->size() ? 0 : 1;  // a seek: 0 when it lands within the file
    return static_cast<unsigned long>(file->read_at(offset, buffer, count));
}

// The face's own numbers, at the request's size, before anything is made of them: a damaged or hostile face can
// claim a line, a letter or a step of any size, and what is drawn from it would take as much memory. Each must
// lie within k_metric_bound pixel sizes; a face that claims more is not used.
constexpr long k_metric_bound = 4;

// FreeType started for one render, with a face open at the request's size; both are closed when it ends. Whatever
// goes wrong is said in `problem`, one line's worth.
class OpenFont {
public:
    OpenFont(const FreetypeFunctions& ft, FT_Open_Args args, long index, const runtime::FontRequest& request,
             std::string& problem)
        : ft_(ft) {
        if (const FT_Error error = ft_.FT_Init_FreeType(&library_)) {
            problem = "cannot start the font renderer (FreeType error " + std::to_string(error) + ")";
            library_ = nullptr;
            return;
        }
        FT_Error error = ft_.FT_Open_Face(library_, &args, index, &face_);
        if (!error) error = ft_.FT_Set_Char_Size(face_, 0, request.points * k_pixel, k_dpi, k_dpi);
        if (error) {
            problem = "it cannot be read as a font (FreeType error " + std::to_string(error) + ")";
            close_face();
            return;
        }
        bound_ = k_metric_bound * static_cast<long>(request.points) * k_dpi / 72 * k_pixel;
        const FT_Size_Metrics& metrics = face_->size->metrics;
        if (!within(metrics.ascender) || !within(metrics.descender) || !within(metrics.ascender - metrics.descender) ||
            metrics.ascender < metrics.descender) {
            problem = "its line is out of bounds (ascender " + std::to_string(whole_pixels(metrics.ascender)) +
                      " px, descender " + std::to_string(whole_pixels(metrics.descender)) + " px)";
            close_face();
        }
    }
    ~OpenFont() {
        close_face();
        if (library_) ft_.FT_Done_FreeType(library_);
    }
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;

    bool open() const { return face_ != nullptr; }

    // Draws only the styles the face lacks; a real bold italic face is drawn as it is.
    void synthesise(bool bold, bool italic) {
        embolden_ = bold;
        slant_ = italic;
    }

    // The line's height in pixels: from the top of the face's ascenders to the bottom of its descenders.
    int line_height() const { return whole_pixels(face_->size->metrics.ascender - face_->size->metrics.descender); }

    // One line of text, anti-aliased: the baseline at the ascender's height, the pen from the left edge, and the
    // mask as wide as the pen's travel or the ink, whichever reaches further (a slanted or swashed letter may
    // reach past its advance on either side), cut at `bounds`. Nothing when a letter's numbers are out of bounds.
    std::optional<runtime::TextMask> render(const std::string& text, runtime::TextBounds bounds, std::string& problem) {
        int left = 0, right = 0;
        const std::optional<std::vector<Letter>> letters = lay_out(code_points(text), right, problem);
        if (!letters) return std::nullopt;
        for (const Letter& letter : *letters) {
            left = std::min(left, letter.x);
            right = std::max(right, letter.x + letter.width);
        }
        runtime::TextMask mask;
        mask.width = std::clamp(right - left, 0, std::max(bounds.width, 0));
        mask.height = std::clamp(line_height(), 0, std::max(bounds.height, 0));
        mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
        const int baseline = whole_pixels(face_->size->metrics.ascender);
        for (const Letter& letter : *letters) {
            const int first_column = letter.x - left;
            const int columns = std::min(letter.width, mask.width - first_column);  // cut at the right bound
            for (int row = 0; row < letter.rows && columns > 0; ++row) {
                const int y = baseline - letter.top + row;
                if (y < 0 || y >= mask.height) continue;  // ink above or below the line box
                const std::uint8_t* source =
                    &letter.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(letter.width)];
                std::uint8_t* target =
                    &mask.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                                   static_cast<std::size_t>(first_column)];
                for (int column = 0; column < columns; ++column)
                    target[column] = std::max(target[column], source[column]);  // overlapping letters
            }
        }
        return mask;
    }

private:
    // One letter's grey pixels, with its left column and its top row (above the baseline).
    struct Letter {
        int x = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        std::vector<std::uint8_t> coverage;  // width * rows
    };

    bool within(long value) const { return value >= -bound_ && value <= bound_; }
    bool within_size(long value) const { return value >= 0 && value <= bound_; }

    void close_face() {
        if (face_) ft_.FT_Done_Face(face_);
        face_ = nullptr;
    }

    // Renders each letter in turn, the pen moving by its advance and the face's kerning; `pen_end` is where the
    // pen stops, in pixels. A letter without ink (a space) advances the pen only. Each letter's box, place and
    // advance are judged before it is drawn.
    std::optional<std::vector<Letter>> lay_out(const std::vector<char32_t>& points, int& pen_end,
                                               std::string& problem) {
        std::vector<Letter> letters;
        long pen = 0;
        FT_UInt previous = 0;
        for (const char32_t point : points) {
            const FT_UInt glyph = ft_.FT_Get_Char_Index(face_, point);
            if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face_)) {
                FT_Vector kerning{};
                if (!ft_.FT_Get_Kerning(face_, previous, glyph, FT_KERNING_DEFAULT, &kerning) && within(kerning.x))
                    pen += kerning.x;
            }
            previous = glyph;
            if (ft_.FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) continue;
            FT_GlyphSlot slot = face_->glyph;
            const FT_Glyph_Metrics& box = slot->metrics;
            if (!within_size(box.width) || !within_size(box.height) || !within(box.horiBearingX) ||
                !within(box.horiBearingY) || !within_size(slot->advance.x) || slot->advance.y != 0) {
                problem = "a letter of it is out of bounds (" + std::to_string(whole_pixels(box.width)) + " x " +
                          std::to_string(whole_pixels(box.height)) + " px, advancing " +
                          std::to_string(whole_pixels(slot->advance.x)) + " px)";
                return std::nullopt;
            }
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (slant_) ft_.FT_GlyphSlot_Oblique(slot);
                if (embolden_) ft_.FT_GlyphSlot_Embolden(slot);
            }
            const FT_Bitmap& bitmap = slot->bitmap;
            if (!ft_.FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) && bitmap.buffer && bitmap.pitch > 0 &&
                bitmap.width > 0) {
                // What the outline's box promised, with room for the synthesised slant and weight.
                if (!within_size(static_cast<long>(bitmap.width) * k_pixel / 2) ||
                    !within_size(static_cast<long>(bitmap.rows) * k_pixel / 2)) {
                    problem = "a letter of it draws out of bounds (" + std::to_string(bitmap.width) + " x " +
                              std::to_string(bitmap.rows) + " px)";
                    return std::nullopt;
                }
                Letter& letter = letters.emplace_back();
                letter.x = rounded_pixels(pen) + slot->bitmap_left;
                letter.top = slot->bitmap_top;
                letter.width = static_cast<int>(bitmap.width);
                letter.rows = static_cast<int>(bitmap.rows);
                letter.coverage.resize(static_cast<std::size_t>(letter.width) * bitmap.rows);
                for (unsigned row = 0; row < bitmap.rows; ++row)
                    std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, bitmap.width,
                                &letter.coverage[static_cast<std::size_t>(row) * bitmap.width]);
            }
            pen += slot->advance.x;
        }
        pen_end = rounded_pixels(pen);
        return letters;
    }

    const FreetypeFunctions& ft_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    long bound_ = 0;  // 26.6
    bool embolden_ = false;
    bool slant_ = false;
};

// The text in the face that `args` opens; nothing, with the reason in `problem`, when the face cannot be used.
std::optional<runtime::TextMask> render_opened(const FreetypeFunctions& ft, const FT_Open_Args& args, long index,
                                               bool embolden, bool slant, const runtime::FontRequest& request,
                                               const std::string& text, runtime::TextBounds bounds,
                                               std::string& problem) {
    OpenFont open(ft, args, index, request, problem);
    if (!open.open()) return std::nullopt;
    open.synthesise(embolden, slant);
    return open.render(text, bounds, problem);
}

// A face file's name, UTF-8 on every system, as a path of this one.
std::filesystem::path utf8_path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

void report_unusable_face(const std::string& file, const std::string& problem) {
    std::fprintf(stderr, "korvane: cannot use the font %s: %s; the label shows no text\n",
                 platform::quoted(file).c_str(), problem.c_str());
}

}  // namespace

struct FreetypeTypeface::Fonts {
    std::unique_ptr<FaceFinder> finder;
    // The face found for each request; an empty file remembers that the request has none, so it is looked for
    // once.
    std::map<std::tuple<std::string, int, bool, bool>, FontFace> found;
    // A font that could not be opened, or a renderer that could not be had, is not tried again.
    std::map<std::tuple<std::string, int, bool, bool>, bool> failed;
    bool renderer_missing = false;

    const FontFace& face_for(const runtime::FontRequest& request) {
        const auto key = std::make_tuple(request.family, request.points, request.bold, request.italic);
        if (const auto it = found.find(key); it != found.end()) return it->second;
        FontFace& face = found[key] = finder->find(request);
        if (face.file.empty())
            std::fprintf(stderr, "korvane: no font found for \"%s\"; the label shows no text\n",
                         request.family.c_str());
        return face;
    }

    runtime::TextMask render(const runtime::FontRequest& request, const std::string& text, runtime::TextBounds bounds) {
        const auto key = std::make_tuple(request.family, request.points, request.bold, request.italic);
        if (renderer_missing || failed[key]) return {};
        const FontFace& face = face_for(request);
        if (face.file.empty()) return {};
        const FontLibrary<FreetypeFunctions> freetype;
        if (!freetype) {
            std::fprintf(stderr, "korvane: cannot load the font renderer (FreeType); the label shows no text\n");
            renderer_missing = true;
            return {};
        }
        // Read as the sounds are: a named pipe or a device in the font's place is never waited on.
        std::string problem;
        std::optional<runtime::TextMask> mask;
        if (const std::optional<platform::RegularFile> file = platform::RegularFile::open(utf8_path(face.file));
            !file || file->size() > k_max_font_file_bytes) {
            problem = "it is not a regular file of at most 32 MiB";
        } else {
            FT_StreamRec stream{};
            stream.size = static_cast<unsigned long>(file->size());
            stream.descriptor.pointer = const_cast<platform::RegularFile*>(&*file);
            stream.read = read_font_file;
            FT_Open_Args args{};
            args.flags = FT_OPEN_STREAM;
            args.stream = &stream;
            mask = render_opened(*freetype, args, face.index, request.bold && !face.bold,
                                 request.italic && !face.italic, request, text, bounds, problem);
        }
        if (!mask) {
            report_unusable_face(face.file, problem);
            failed[key] = true;
            return {};
        }
        return std::move(*mask);
    }
};

FreetypeTypeface::FreetypeTypeface(std::unique_ptr<FaceFinder> finder) : fonts_(std::make_unique<Fonts>()) {
    fonts_->finder = std::move(finder);
}
FreetypeTypeface::~FreetypeTypeface() = default;

runtime::TextMask FreetypeTypeface::render(const runtime::FontRequest& font, const std::string& text,
                                           runtime::TextBounds bounds) {
    runtime::TextMask mask = fonts_->render(font, text, bounds);
    // The renderer and the font library are gone by now; what they allocated goes back to the system.
    platform::release_free_memory();
    return mask;
}

runtime::TextMask render_in_face(std::span<const std::uint8_t> bytes, long face_index,
                                 const runtime::FontRequest& request, const std::string& text,
                                 runtime::TextBounds bounds) {
    const FontLibrary<FreetypeFunctions> freetype;
    if (!freetype) return {};
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = bytes.data();
    args.memory_size = static_cast<FT_Long>(bytes.size());
    std::string problem;
    std::optional<runtime::TextMask> mask =
        render_opened(*freetype, args, face_index, request.bold, request.italic, request, text, bounds, problem);
    if (!mask) {
        std::fprintf(stderr, "korvane: cannot use the font: %s\n", problem.c_str());
        return {};
    }
    return std::move(*mask);
}

}  // namespace text
