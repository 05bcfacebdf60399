#pragma once
// Label text drawn with FreeType, in the face that a face finder picks for the request.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "forms/runtime/typeface.h"
#include "forms/text/face_finder.h"

namespace text {

// Renders at the request's point size on a 96 dpi screen (18 points are 24 pixels). Each request's face is found
// once and remembered; styles the face lacks are synthesised. The renderer and the font are opened for each
// render and closed after it, so that nothing of the font libraries stays in memory between renders: a label's
// text is rendered once for each caption it is given. Without a usable font every text renders empty: the face
// file is read only when it is a regular file of at most 32 MiB (never waited on when something else stands in
// its place), and its line, each letter's box and each step of the pen must lie within four times the pixel
// size, or the face is not used; either gives one line on standard error.
class FreetypeTypeface final : public runtime::Typeface {
public:
    explicit FreetypeTypeface(std::unique_ptr<FaceFinder> finder = platform_face_finder());
    ~FreetypeTypeface() override;
    FreetypeTypeface(const FreetypeTypeface&) = delete;
    FreetypeTypeface& operator=(const FreetypeTypeface&) = delete;

    using runtime::Typeface::render;
    runtime::TextMask render(const runtime::FontRequest& font, const std::string& text,
                             runtime::TextBounds bounds) override;

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

// The text in the face whose font file holds `bytes`, judged and drawn as render() judges and draws a face that it
// found: an empty mask, and one line on standard error, when the face cannot be used; a mask never larger than
// `bounds`. For the tests and the fuzzing of damaged faces.
runtime::TextMask render_in_face(std::span<const std::uint8_t> bytes, long face_index,
                                 const runtime::FontRequest& request, const std::string& text,
                                 runtime::TextBounds bounds);

}  // namespace text
