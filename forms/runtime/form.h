#pragma once
// A form: the window, its surface, its controls and their painting, its events. A designed form derives from it,
// declares its controls as members and registers them in stacking order.

#include <cstdint>
#include <memory>
#include <vector>

#include "forms/runtime/change_cover.h"
#include "forms/runtime/colour.h"
#include "forms/runtime/control_array.h"
#include "forms/runtime/controls.h"
#include "forms/runtime/numerics.h"
#include "forms/runtime/surface.h"
#include "forms/runtime/typeface.h"
#include "forms/screen/screen.h"

namespace runtime {

constexpr int k_twips_per_pixel = 15;

// Twips to the pixel that holds them: floor(twips / 15), the one rule for sprites, shapes, label and pixels.
int twips_to_pixel(double twips);

class Form {
public:
    Form();
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The window: its place on the screen and its size, and the inner surface's size, all in twips.
    Single Left = 0, Top = 0, Width = 0, Height = 0;
    Single ScaleWidth = 0, ScaleHeight = 0;
    Colour BackColor = system_colours::window_text;
    Colour ForeColor = system_colours::window_frame;
    Integer DrawWidth = 1;

    // The colour the surface shows at (x, y): an explicit colour, -1 outside the surface.
    Colour Point(Single x, Single y) const;
    // Paints (x, y) of the surface at once, DrawWidth pixels square; a system colour paints as what it stands for.
    void PSet(Single x, Single y, Colour colour);

    Single Rnd() { return random_.next(); }
    void Randomize() { random_.randomize_from_clock(); }
    Random& random() { return random_; }

    // Paints what changed and presents it now, without waiting for the end of the handler.
    void Refresh() { paint(); }

    // The window's events. The designed form overrides the ones it handles.
    virtual void Form_Load() {}
    virtual void Form_MouseMove(Integer /*Button*/, Integer /*Shift*/, Single /*X*/, Single /*Y*/) {}
    virtual void Form_MouseDown(Integer /*Button*/, Integer /*Shift*/, Single /*X*/, Single /*Y*/) {}
    virtual void Form_KeyDown(Integer /*KeyCode*/, Integer /*Shift*/) {}

    // --- the runtime's side ---

    // Gives the form its screen: the window takes the screen's place and size, and the surface is cleared to
    // BackColor. Must come before Load.
    void attach(screen::Screen& screen, Typeface& typeface);

    // Repaints the invalid areas of the surface, composes the changed parts of the frame and presents them.
    void paint();
    // The screen lost its image: the whole frame is composed and presented at the next paint.
    void invalidate_frame();

    // Hands one input event to its handler.
    void dispatch(const screen::InputEvent& event);

    const std::vector<Timer*>& timers() const { return timers_; }

    // The surface's raw pixels (0x00RRGGBB), for tests and the runtime.
    std::uint32_t surface_pixel(int x, int y) const { return surface_.get(x, y); }

    // How many paints have presented something, for tests that must see a paint happen.
    std::uint64_t presents() const { return presents_; }

protected:
    // Registration, in stacking order: picture sprites bottom to top, painted controls bottom to top.
    void add_picture(PictureBox& picture);
    // A control array's elements stack where the array stands, in index order.
    void add_picture_array(ControlArray<PictureBox>& array);
    void add_painted(Shape& shape);
    void add_painted(Label& label);
    void add_timer(Timer& timer);

private:
    struct PictureLayer {
        PictureBox* picture = nullptr;
        ControlArray<PictureBox>* array = nullptr;
    };
    template <typename F>
    void for_each_picture(F&& visit);

    // What a picture sprite shows depends on these alone; sprites alike in them share one face.
    struct FaceKey {
        const Picture* picture = nullptr;
        BorderStyle border{};
        Colour back = 0;
        int w = 0;
        int h = 0;
        friend bool operator==(const FaceKey&, const FaceKey&) = default;
    };
    struct Face {
        FaceKey key;
        std::shared_ptr<const Picture> pixels;
    };

    struct PaintedControl {
        Shape* shape = nullptr;
        Label* label = nullptr;
    };

    void layout_labels();
    void find_surface_changes();
    void find_picture_changes();
    // Asks the processor for the frame's first rows under `place` (a compose's own asking starts further down).
    void fetch_first_rows(const screen::Rect& place);
    void repaint_surface(const screen::Rect& area);
    // Composes the area of the frame: the surface with the picture sprites over it. With `changes` it also finds
    // what in the area differs from what the frame held before.
    void compose(const screen::Rect& area, ChangeCover* changes);
    void draw_shape(const Shape& shape, const screen::Rect& clip);
    void draw_label(const Label& label, const screen::Rect& clip);
    const Picture& face_of(PictureBox& picture);
    screen::Rect clip_to_surface(const screen::Rect& area) const;
    void add_frame_change(const screen::Rect& area);

    screen::Screen* screen_ = nullptr;
    Typeface* typeface_ = nullptr;
    Random random_;

    Surface surface_;

    std::vector<PictureLayer> pictures_;  // bottom to top
    std::vector<PaintedControl> painted_;
    std::vector<Face> faces_;  // the faces some sprite shows: the fifteen aliens have one between them
    std::vector<Timer*> timers_;

    std::vector<screen::Rect> surface_changes_;  // areas to repaint with BackColor and the painted controls
    std::vector<screen::Rect> frame_changes_;    // areas to compose, presenting what changed in them
    std::vector<screen::Rect> exposed_;          // areas the screen lost, to compose and present whole
    std::vector<screen::Rect> coalesced_;
    std::vector<screen::Rect> tiny_;
    std::vector<screen::Rect> presented_;  // what the last paint presented

    // A sprite's face where it overlaps the area being composed.
    struct Layer {
        const Picture* face;
        screen::Rect box, overlap;

        bool crosses(int y) const { return y >= overlap.y && y < overlap.y + overlap.h; }
        // The face's pixels that fall on row `y` of the overlap, from its left edge.
        const std::uint32_t* row(int y) const {
            return &face->pixels[static_cast<std::size_t>(y - box.y) * face->width +
                                 static_cast<std::size_t>(overlap.x - box.x)];
        }
    };
    // For finding what a compose changed: one row of the frame as it was, and the area's sprites.
    std::vector<std::uint32_t> before_;
    std::vector<Layer> layers_;
    ChangeCover cover_;
    std::uint64_t presents_ = 0;
};

}  // namespace runtime
