#include "freetype_typeface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "font_libraries.h"
#include "playfield/platform/release_memory.h"

namespace text {

namespace {

// The screen the designed sizes assume: 96 dots to the inch, 15 twips to the pixel.
constexpr unsigned k_dpi = 96;

constexpr long k_pixel = 64;  // FreeType's 26.6 fixed point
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
        const std::size_t length = lead < 0x80            ? 1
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

// FreeType reads the font file through SDL's files, which take UTF-8 names on every system.
unsigned long read_font_file(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    auto* file = static_cast<SDL_RWops*>(stream->descriptor.pointer);
    if (SDL_RWseek(file, static_cast<Sint64>(offset), RW_SEEK_SET) < 0) return count == 0 ? 1 : 0;
    return count == 0 ? 0 : static_cast<unsigned long>(SDL_RWread(file, buffer, 1, count));
}

// FreeType started for one render, with the request's face open at its size; both are closed when it ends.
class OpenFont {
public:
    OpenFont(const FreetypeFunctions& ft, const FontFace& face, const runtime::FontRequest& request) : ft_(ft) {
        if (const FT_Error error = ft_.FT_Init_FreeType(&library_)) {
            std::fprintf(stderr, "korvane: cannot start the font renderer (FreeType error %d)\n", error);
            library_ = nullptr;
            return;
        }
        file_ = SDL_RWFromFile(face.file.c_str(), "rb");
        const Sint64 size = file_ ? SDL_RWsize(file_) : -1;
        if (size <= 0) {
            std::fprintf(stderr, "korvane: cannot open the font %s: %s\n", face.file.c_str(),
                         file_ ? "it cannot be read" : SDL_GetError());
            return;
        }
        stream_.size = static_cast<unsigned long>(size);
        stream_.descriptor.pointer = file_;
        stream_.read = read_font_file;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream_;
        FT_Error error = ft_.FT_Open_Face(library_, &args, face.index, &face_);
        if (!error) error = ft_.FT_Set_Char_Size(face_, 0, request.points * k_pixel, k_dpi, k_dpi);
        if (error) {
            std::fprintf(stderr, "korvane: cannot open the font %s (FreeType error %d)\n", face.file.c_str(), error);
            if (face_) ft_.FT_Done_Face(face_);
            face_ = nullptr;
            return;
        }
        // Only the styles the face lacks are synthesised; a real bold italic face is drawn as it is.
        embolden_ = request.bold && !face.bold;
        slant_ = request.italic && !face.italic;
    }
    ~OpenFont() {
        if (face_) ft_.FT_Done_Face(face_);
        if (file_) SDL_RWclose(file_);
        if (library_) ft_.FT_Done_FreeType(library_);
    }
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;

    bool open() const { return face_ != nullptr; }

    // The line's height in pixels: from the top of the face's ascenders to the bottom of its descenders.
    int line_height() const { return whole_pixels(face_->size->metrics.ascender - face_->size->metrics.descender); }

    // One line of text, anti-aliased: the baseline at the ascender's height, the pen from the left edge, and the
    // mask as wide as the pen's travel or the ink, whichever reaches further (a slanted or swashed letter may
    // reach past its advance on either side).
    runtime::TextMask render(const std::string& text) {
        runtime::TextMask mask;
        mask.height = line_height();
        int left = 0, right = 0;
        const std::vector<Letter> letters = lay_out(code_points(text), right);  // no text: a line of width 0
        for (const Letter& letter : letters) {
            left = std::min(left, letter.x);
            right = std::max(right, letter.x + letter.width);
        }
        mask.width = right - left;
        mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
        const int baseline = whole_pixels(face_->size->metrics.ascender);
        for (const Letter& letter : letters) {
            for (int row = 0; row < letter.rows; ++row) {
                const int y = baseline - letter.top + row;
                if (y < 0 || y >= mask.height) continue;  // ink above or below the line box
                const std::uint8_t* source = &letter.coverage[static_cast<std::size_t>(row * letter.width)];
                const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                                          static_cast<std::size_t>(letter.x - left);
                std::uint8_t* target = &mask.coverage[first];
                for (int column = 0; column < letter.width; ++column)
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

    // Renders each letter in turn, the pen moving by its advance and the face's kerning; `pen_end` is where the
    // pen stops, in pixels. A letter without ink (a space) advances the pen only.
    std::vector<Letter> lay_out(const std::vector<char32_t>& points, int& pen_end) {
        std::vector<Letter> letters;
        long pen = 0;
        FT_UInt previous = 0;
        for (const char32_t point : points) {
            const FT_UInt glyph = ft_.FT_Get_Char_Index(face_, point);
            if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face_)) {
                FT_Vector kerning{};
                if (!ft_.FT_Get_Kerning(face_, previous, glyph, FT_KERNING_DEFAULT, &kerning)) pen += kerning.x;
            }
            previous = glyph;
            if (ft_.FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) continue;
            FT_GlyphSlot slot = face_->glyph;
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (slant_) ft_.FT_GlyphSlot_Oblique(slot);
                if (embolden_) ft_.FT_GlyphSlot_Embolden(slot);
            }
            const FT_Bitmap& bitmap = slot->bitmap;
            if (!ft_.FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) && bitmap.buffer && bitmap.pitch > 0 &&
                bitmap.width > 0) {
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
    SDL_RWops* file_ = nullptr;
    FT_StreamRec stream_{};
    FT_Face face_ = nullptr;
    bool embolden_ = false;
    bool slant_ = false;
};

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
            std::fprintf(stderr, "korvane: no font found for \"%s\"; the label shows no text\n", request.family.c_str());
        return face;
    }

    runtime::TextMask render(const runtime::FontRequest& request, const std::string& text) {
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
        OpenFont open(*freetype, face, request);
        if (!open.open()) {
            failed[key] = true;
            return {};
        }
        return open.render(text);
    }
};

FreetypeTypeface::FreetypeTypeface(std::unique_ptr<FaceFinder> finder) : fonts_(std::make_unique<Fonts>()) {
    fonts_->finder = std::move(finder);
}
FreetypeTypeface::~FreetypeTypeface() = default;

runtime::TextMask FreetypeTypeface::render(const runtime::FontRequest& font, const std::string& text) {
    runtime::TextMask mask = fonts_->render(font, text);
    // The renderer and the font library are gone by now; what they allocated goes back to the system.
    platform::release_free_memory();
    return mask;
}

}  // namespace text
