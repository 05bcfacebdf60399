#include "forms/runtime/form.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace runtime {

namespace {

constexpr int k_edge_pixels = 2;           // the fixed single border: a sunken edge two pixels wide
constexpr int k_label_padding_pixels = 2;  // space between a label's border and its text, left and right

// Keeps far-away sprites (a shot that has risen for hours) from overflowing pixel arithmetic; anything this far
// out is off every screen anyway.
constexpr double k_pixel_limit = 1.0e8;

// Rounded to the nearest pixel, halves up, as lround does for sizes, which are never negative. Worked out here
// rather than called: every paint sizes every control, and a move's paint would wait for the maths library's
// code to come into the caches.
int twips_to_pixel_size(double twips) {
    const double pixels = std::clamp(twips / k_twips_per_pixel, 0.0, k_pixel_limit);
    const double whole = std::floor(pixels);
    return static_cast<int>(whole) + (pixels - whole >= 0.5 ? 1 : 0);
}

template <typename Control>
PaintRecord record_of(const Control& control) {
    return {control.Visible, twips_to_pixel(control.Left), twips_to_pixel(control.Top),
            twips_to_pixel_size(control.Width), twips_to_pixel_size(control.Height)};
}

bool same(const PaintRecord& a, const PaintRecord& b) {
    return a.shown == b.shown && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

screen::Rect bounding(const screen::Rect& a, const screen::Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long area_of(const screen::Rect& r) { return static_cast<long>(r.w) * r.h; }

// Areas of at most this many pixels (a star's) are tiny.
constexpr long k_tiny_pixels = 16;

// The most areas a form keeps for its next paint before it joins them into one; a tick's are a few hundred.
constexpr std::size_t k_frame_change_limit = 4096;

// A compose asks for the frame's rows this many ahead of the row it is at, in pieces of the processor's cache
// line.
constexpr int k_rows_ahead = 6;
constexpr std::size_t k_cache_line = 64;

// Asks the processor to bring the cache line at `p` in, without waiting for it. GCC 12 takes
// __builtin_prefetch in the compose loop for dead code and drops it, so on x86 the instruction is written out.
inline void fetch_line(const char* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    __builtin_prefetch(p);
#endif
}

// Asks for the `bytes` from `start` on.
void fetch_bytes(const void* start, std::size_t bytes) {
    const auto* from = static_cast<const char*>(start);
    for (std::size_t at = 0; at < bytes; at += k_cache_line) fetch_line(from + at);
    fetch_line(from + bytes - 1);
}

// Adds a rectangle to the ones a paint presents, merged with a recent one when their bounding box wastes little:
// a sprite's old and new places become one rectangle, and so do a star's erased and painted pixels.
void add_coalesced(std::vector<screen::Rect>& rects, screen::Rect area) {
    constexpr long k_waste_pixels = 64;
    // An area within one already there adds nothing (a sprite's old place within its two places' union).
    if (area_of(area) > k_tiny_pixels)
        for (const auto& rect : rects)
            if (screen::intersect(rect, area) == area) return;
    constexpr std::size_t k_look_back = 8;
    for (;;) {
        bool merged = false;
        const std::size_t from = rects.size() > k_look_back ? rects.size() - k_look_back : 0;
        for (std::size_t i = rects.size(); i-- > from;) {
            const screen::Rect joined = bounding(rects[i], area);
            if (area_of(joined) <= area_of(rects[i]) + area_of(area) + k_waste_pixels) {
                area = joined;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
        if (!merged) break;
    }
    rects.push_back(area);
}

// Joins the rectangles that overlap into their bounding boxes, again and again, until none overlaps another.
// Sorted by their left edges, each is compared only with those that begin before it ends: a hundred stars' pixels
// cost a sort and a sweep, not a comparison of every pair.
void join_overlapping(std::vector<screen::Rect>& rects) {
    for (bool joined = true; joined;) {
        joined = false;
        std::sort(rects.begin(), rects.end(), [](const screen::Rect& a, const screen::Rect& b) { return a.x < b.x; });
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].empty()) continue;
            for (std::size_t j = i + 1; j < rects.size() && rects[j].x < rects[i].x + rects[i].w; ++j) {
                if (rects[j].empty() || screen::intersect(rects[i], rects[j]).empty()) continue;
                rects[i] = bounding(rects[i], rects[j]);
                rects[j].w = 0;  // joined into rects[i]
                joined = true;
            }
        }
        std::erase_if(rects, [](const screen::Rect& r) { return r.empty(); });
    }
}

screen::Rect rect_of(const PaintRecord& record) { return {record.x, record.y, record.w, record.h}; }

// The classic sunken edge: outer line grey then white, inner line dark grey then light grey (top-left first).
std::uint32_t edge_pixel(int x, int y, int w, int h) {
    const bool outer = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    if (outer) {
        const bool top_left = (x == 0 && y < h - 1) || (y == 0 && x < w - 1);
        return top_left ? to_pixel(RGB(128, 128, 128)) : to_pixel(RGB(255, 255, 255));
    }
    const bool top_left = (x == 1 && y < h - 2) || (y == 1 && x < w - 2);
    return top_left ? to_pixel(RGB(64, 64, 64)) : to_pixel(RGB(212, 208, 200));
}

bool in_edge(int x, int y, int w, int h) {
    return x < k_edge_pixels || y < k_edge_pixels || x >= w - k_edge_pixels || y >= h - k_edge_pixels;
}

std::uint32_t blend(std::uint32_t back, std::uint32_t fore, std::uint8_t coverage) {
    auto channel = [&](int shift) {
        const unsigned b = (back >> shift) & 0xFFu, f = (fore >> shift) & 0xFFu;
        return ((f * coverage + b * (255u - coverage) + 127u) / 255u) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace

int twips_to_pixel(double twips) {
    return static_cast<int>(std::floor(std::clamp(twips / k_twips_per_pixel, -k_pixel_limit, k_pixel_limit)));
}

Form::Form() = default;
Form::~Form() = default;

template <typename F>
void Form::for_each_picture(F&& visit) {
    for (auto& layer : pictures_) {
        if (layer.picture) visit(*layer.picture);
        else layer.array->for_each(visit);
    }
}

void Form::add_picture(PictureBox& picture) { pictures_.push_back({&picture, nullptr}); }
void Form::add_picture_array(ControlArray<PictureBox>& array) { pictures_.push_back({nullptr, &array}); }
void Form::add_painted(Shape& shape) { painted_.push_back({&shape, nullptr}); }
void Form::add_painted(Label& label) { painted_.push_back({nullptr, &label}); }
void Form::add_timer(Timer& timer) { timers_.push_back(&timer); }

void Form::attach(screen::Screen& screen, Typeface& typeface) {
    screen_ = &screen;
    typeface_ = &typeface;
    Left = static_cast<Single>(screen.left() * k_twips_per_pixel);
    Top = static_cast<Single>(screen.top() * k_twips_per_pixel);
    Width = static_cast<Single>(screen.width() * k_twips_per_pixel);
    Height = static_cast<Single>(screen.height() * k_twips_per_pixel);
    ScaleWidth = Width;
    ScaleHeight = Height;
    surface_.reset(screen.width(), screen.height(), pixel_of(BackColor));
    surface_changes_.clear();
    frame_changes_.clear();
    exposed_.clear();
    // Where the screen already shows the background, the first frame brings only what is drawn over it.
    if (!screen.shows_until_drawn(pixel_of(BackColor))) invalidate_frame();
}

Colour Form::Point(Single x, Single y) const {
    const int px = twips_to_pixel(x), py = twips_to_pixel(y);
    if (px < 0 || py < 0 || px >= surface_.width() || py >= surface_.height()) return -1;
    return from_pixel(surface_pixel(px, py));
}

void Form::PSet(Single x, Single y, Colour colour) {
    const int size = std::max<int>(1, DrawWidth);
    const int px = twips_to_pixel(x) - (size - 1) / 2, py = twips_to_pixel(y) - (size - 1) / 2;
    const screen::Rect area = clip_to_surface({px, py, size, size});
    if (area.empty()) return;
    if (area.w == 1 && area.h == 1) surface_.set(area.x, area.y, pixel_of(colour));
    else surface_.fill(area, pixel_of(colour));
    add_frame_change(area);
}

void Form::invalidate_frame() { exposed_.push_back({0, 0, surface_.width(), surface_.height()}); }

screen::Rect Form::clip_to_surface(const screen::Rect& area) const {
    return screen::intersect(area, {0, 0, surface_.width(), surface_.height()});
}

void Form::add_frame_change(const screen::Rect& area) {
    // Star pixels come one by one; a pixel that an earlier change already covers needs no rectangle of its own.
    if (!frame_changes_.empty()) {
        const auto& last = frame_changes_.back();
        if (screen::intersect(last, area) == area) return;
    }
    // Drawn pixel by pixel for long without a paint, a form keeps one area, the bounding box of all it changed,
    // instead of a list that grows with every pixel; the paint still presents only the pixels that changed in it.
    if (frame_changes_.size() >= k_frame_change_limit) {
        screen::Rect all = area;
        for (const auto& change : frame_changes_) all = bounding(all, change);
        frame_changes_.assign(1, all);
        return;
    }
    frame_changes_.push_back(area);
}

void Form::layout_labels() {
    for (auto& control : painted_) {
        Label* label = control.label;
        if (!label || (label->rendered && label->rendered_caption == label->Caption)) continue;
        const bool caption_changed = label->rendered_caption != label->Caption;
        // The text is never larger than the screen it is drawn on, whatever the face claims.
        const TextBounds screen_size{surface_.width(), surface_.height()};
        label->text = typeface_ && !label->Caption.empty() ? typeface_->render(label->font, label->Caption, screen_size)
                                                           : TextMask{};
        label->rendered_caption = label->Caption;
        label->rendered = true;
        if (label->AutoSize && caption_changed) {
            const int edge = label->border == BorderStyle::FixedSingle ? k_edge_pixels : 0;
            label->Width =
                static_cast<Single>((label->text.width + 2 * (edge + k_label_padding_pixels)) * k_twips_per_pixel);
            label->Height = static_cast<Single>((label->text.height + 2 * edge) * k_twips_per_pixel);
        }
        // A new caption repaints the label even where its box stays the same.
        if (label->painted.shown) surface_changes_.push_back(rect_of(label->painted));
        label->painted.shown = false;
    }
}

void Form::find_surface_changes() {
    for (auto& control : painted_) {
        PaintRecord& painted = control.shape ? control.shape->painted : control.label->painted;
        const PaintRecord now = control.shape ? record_of(*control.shape) : record_of(*control.label);
        if (same(now, painted)) continue;
        if (painted.shown) surface_changes_.push_back(rect_of(painted));
        if (now.shown) surface_changes_.push_back(rect_of(now));
        painted = now;
    }
}

void Form::find_picture_changes() {
    for_each_picture([&](PictureBox& picture) {
        const PaintRecord now = record_of(picture);
        if (same(now, picture.painted)) return;
        // The area a shown sprite leaves is not retained: it shows the background and the shapes again.
        if (picture.painted.shown) surface_changes_.push_back(rect_of(picture.painted));
        // A sprite's old and new places that overlap are composed as one.
        const screen::Rect old_place = rect_of(picture.painted), new_place = rect_of(now);
        // Both places are composed at the end of this paint; their first rows are asked for now, so that they
        // come while the rest of the paint's changes are found.
        if (picture.painted.shown) fetch_first_rows(old_place);
        if (now.shown) fetch_first_rows(new_place);
        if (picture.painted.shown && now.shown && !screen::intersect(old_place, new_place).empty())
            add_frame_change(bounding(old_place, new_place));
        else if (now.shown) add_frame_change(new_place);
        picture.painted = now;
    });
}

void Form::fetch_first_rows(const screen::Rect& place) {
    const screen::Rect area = clip_to_surface(place);
    if (area.empty()) return;
    const screen::Frame frame = screen_->frame();
    const auto row_bytes = static_cast<std::size_t>(area.w) * sizeof(std::uint32_t);
    for (int y = area.y; y < area.y + std::min(area.h, k_rows_ahead); ++y)
        fetch_bytes(frame.row(y) + area.x, row_bytes);
}

void Form::paint() {
    if (!screen_) return;
    layout_labels();
    find_surface_changes();
    find_picture_changes();

    for (const auto& change : surface_changes_) {
        const screen::Rect area = clip_to_surface(change);
        if (area.empty()) continue;
        repaint_surface(area);
        frame_changes_.push_back(area);
    }
    surface_changes_.clear();

    // What the screen lost is presented whole; elsewhere the frame still holds what the screen shows, and only
    // the pixels that a compose changes are presented. Composed first, the lost areas leave nothing changed for
    // the other areas where they overlap, so that no pixel is presented twice.
    presented_.clear();
    // Moves `areas`, clipped and merged where they nearly overlap, to coalesced_.
    auto coalesce = [&](std::vector<screen::Rect>& areas) {
        coalesced_.clear();
        for (const auto& change : areas) {
            const screen::Rect area = clip_to_surface(change);
            if (!area.empty()) add_coalesced(coalesced_, area);
        }
        areas.clear();
    };
    coalesce(exposed_);
    for (const auto& area : coalesced_) {
        compose(area, nullptr);
        presented_.push_back(area);
    }
    coalesce(frame_changes_);
    // The tiny areas (a star's pixels) first, presented whole: joined wherever they overlap, they are apart from
    // one another, and each larger area's rectangles then keep off theirs. Comparing a hundred stars' few pixels
    // one by one would cost more than presenting them.
    tiny_.clear();
    std::erase_if(coalesced_, [&](const screen::Rect& area) {
        if (area_of(area) > k_tiny_pixels) return false;
        tiny_.push_back(area);
        return true;
    });
    join_overlapping(tiny_);
    for (const auto& area : tiny_) {
        if (area_of(area) > k_tiny_pixels) {
            coalesced_.push_back(area);
            continue;
        }
        compose(area, nullptr);
        presented_.push_back(area);
    }
    for (const auto& area : coalesced_) {
        cover_.clear(area, presented_);
        compose(area, &cover_);
        cover_.finish(presented_);
    }
    surface_.settle();
    if (presented_.empty()) return;
    screen_->present(presented_);
    ++presents_;
}

void Form::repaint_surface(const screen::Rect& area) {
    surface_.fill(area, pixel_of(BackColor));
    for (const auto& control : painted_) {
        if (control.shape && control.shape->painted.shown) draw_shape(*control.shape, area);
        if (control.label && control.label->painted.shown) draw_label(*control.label, area);
    }
}

void Form::draw_shape(const Shape& shape, const screen::Rect& clip) {
    const PaintRecord& box = shape.painted;
    const screen::Rect area = screen::intersect(rect_of(box), clip);
    if (area.empty()) return;
    const std::uint32_t border = pixel_of(shape.BorderColor);
    const bool has_inside = shape.filled || shape.opaque_back;
    const std::uint32_t inside = pixel_of(shape.filled ? shape.FillColor : shape.BackColor);
    const bool oval = shape.kind == ShapeKind::Oval || shape.kind == ShapeKind::Circle;
    const double a = box.w / 2.0, b = box.h / 2.0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int lx = x - box.x, ly = y - box.y;
            bool on_border, inside_shape;
            if (oval) {
                const double dx = lx + 0.5 - a, dy = ly + 0.5 - b;
                inside_shape = (dx * dx) / (a * a) + (dy * dy) / (b * b) <= 1.0;
                const double ia = a - 1.0, ib = b - 1.0;
                on_border = inside_shape && (ia <= 0 || ib <= 0 || (dx * dx) / (ia * ia) + (dy * dy) / (ib * ib) > 1.0);
            } else {
                inside_shape = true;
                on_border = lx == 0 || ly == 0 || lx == box.w - 1 || ly == box.h - 1;
            }
            if (!inside_shape) continue;
            if (on_border) surface_.set(x, y, border);
            else if (has_inside) surface_.set(x, y, inside);
        }
    }
}

void Form::draw_label(const Label& label, const screen::Rect& clip) {
    const PaintRecord& box = label.painted;
    const screen::Rect area = screen::intersect(rect_of(box), clip);
    if (area.empty()) return;
    const bool bordered = label.border == BorderStyle::FixedSingle;
    const int edge = bordered ? k_edge_pixels : 0;
    const std::uint32_t back = pixel_of(label.BackColor), fore = pixel_of(label.ForeColor);
    const int inner_w = box.w - 2 * edge;
    int text_x = edge + k_label_padding_pixels;
    if (label.alignment == Alignment::Center) text_x = edge + (inner_w - label.text.width) / 2;
    if (label.alignment == Alignment::Right) text_x = box.w - edge - k_label_padding_pixels - label.text.width;
    const int text_y = edge;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int lx = x - box.x, ly = y - box.y;
            if (bordered && in_edge(lx, ly, box.w, box.h)) {
                surface_.set(x, y, edge_pixel(lx, ly, box.w, box.h));
                continue;
            }
            const int tx = lx - text_x, ty = ly - text_y;
            const bool in_text = tx >= 0 && ty >= 0 && tx < label.text.width && ty < label.text.height;
            const std::uint8_t coverage =
                in_text ? label.text.coverage[static_cast<std::size_t>(ty) * label.text.width + tx] : 0;
            if (label.opaque_back) surface_.set(x, y, blend(back, fore, coverage));
            else if (coverage) surface_.set(x, y, blend(surface_.get(x, y), fore, coverage));
        }
    }
}

const Picture& Form::face_of(PictureBox& picture) {
    const PaintRecord& box = picture.painted;
    // A borderless box of its picture's size shows the picture itself, pixel for pixel.
    if (picture.border == BorderStyle::None && picture.picture && picture.picture->width == box.w &&
        picture.picture->height == box.h) {
        picture.face.reset();
        return *picture.picture;
    }
    const FaceKey key{picture.picture, picture.border, picture.BackColor, box.w, box.h};
    for (const Face& known : faces_) {
        if (known.key != key) continue;
        if (picture.face != known.pixels) picture.face = known.pixels;
        return *known.pixels;
    }
    auto face = std::make_shared<Picture>();
    face->width = box.w;
    face->height = box.h;
    face->pixels.assign(static_cast<std::size_t>(box.w) * box.h, pixel_of(picture.BackColor));
    const bool bordered = picture.border == BorderStyle::FixedSingle;
    const int edge = bordered ? k_edge_pixels : 0;
    for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
            std::uint32_t& pixel = face->pixels[static_cast<std::size_t>(y) * box.w + x];
            if (bordered && in_edge(x, y, box.w, box.h)) {
                pixel = edge_pixel(x, y, box.w, box.h);
                continue;
            }
            const int px = x - edge, py = y - edge;
            if (picture.picture && px < picture.picture->width && py < picture.picture->height)
                pixel = picture.picture->at(px, py);
        }
    }
    picture.face = face;
    // Faces that no sprite shows any more (one that changed its size or colour) go.
    std::erase_if(faces_, [](const Face& known) { return known.pixels.use_count() == 1; });
    faces_.push_back({key, std::move(face)});
    return *picture.face;
}

void Form::compose(const screen::Rect& area, ChangeCover* changes) {
    const screen::Frame frame = screen_->frame();
    layers_.clear();
    for_each_picture([&](PictureBox& picture) {
        if (!picture.painted.shown) return;
        const screen::Rect box = rect_of(picture.painted);
        const screen::Rect overlap = screen::intersect(box, area);
        if (!overlap.empty()) layers_.push_back({&face_of(picture), box, overlap});
    });
    const auto row_bytes = static_cast<std::size_t>(area.w) * sizeof(std::uint32_t);
    if (changes) before_.resize(static_cast<std::size_t>(area.w));
    // The frame's rows lie a whole screen's width apart, too far for the processor to see that the next is
    // wanted: each is asked for a few rows ahead, with the sprites' pixels that go on it, so that a paint after a
    // pause (the ship's move) does not wait for memory row after row.
    auto fetch = [&](int y) {
        fetch_bytes(frame.row(y) + area.x, row_bytes);
        for (const Layer& layer : layers_) {
            if (layer.crosses(y))
                fetch_bytes(layer.row(y), static_cast<std::size_t>(layer.overlap.w) * sizeof(std::uint32_t));
        }
    };
    const int fetched_end = std::min(area.y + area.h, area.y + k_rows_ahead);
    for (int y = area.y; y < fetched_end; ++y) fetch(y);
    // Row by row, so that the row as it was is at hand to compare with.
    for (int y = area.y; y < area.y + area.h; ++y) {
        if (y + k_rows_ahead < area.y + area.h) fetch(y + k_rows_ahead);
        std::uint32_t* row = frame.row(y) + area.x;
        if (changes) std::memcpy(before_.data(), row, row_bytes);
        // The sprites are opaque: the surface shows only beside the first one that lies across this row.
        const auto across =
            std::find_if(layers_.begin(), layers_.end(), [y](const Layer& layer) { return layer.crosses(y); });
        if (across == layers_.end()) {
            surface_.copy_row(area.x, y, area.w, row);
        } else {
            const screen::Rect& hidden = across->overlap;
            if (hidden.x > area.x) surface_.copy_row(area.x, y, hidden.x - area.x, row);
            const int right = hidden.x + hidden.w;
            if (right < area.x + area.w) surface_.copy_row(right, y, area.x + area.w - right, row + (right - area.x));
        }
        for (const Layer& layer : layers_) {
            if (!layer.crosses(y)) continue;
            std::memcpy(frame.row(y) + layer.overlap.x, layer.row(y),
                        static_cast<std::size_t>(layer.overlap.w) * sizeof(std::uint32_t));
        }
        if (changes) changes->add_row(area.x, y, before_.data(), row, area.w);
    }
}

namespace {

float twips(float pixels) { return pixels * k_twips_per_pixel; }

}  // namespace

void Form::dispatch(const screen::InputEvent& event) {
    switch (event.kind) {
        case screen::InputKind::MouseMove:
            Form_MouseMove(event.button, event.shift, twips(event.x), twips(event.y));
            break;
        case screen::InputKind::MouseDown:
            Form_MouseDown(event.button, event.shift, twips(event.x), twips(event.y));
            break;
        case screen::InputKind::KeyDown: Form_KeyDown(event.key_code, event.shift); break;
        case screen::InputKind::Exposed:
            if (event.area.empty()) invalidate_frame();
            else exposed_.push_back(clip_to_surface(event.area));
            break;
        case screen::InputKind::Closed:
        case screen::InputKind::Hidden:
        case screen::InputKind::Shown: break;
    }
}

}  // namespace runtime
