#pragma once
// The controls of a form. Properties are plain public fields, read and written directly; the form notices what
// changed by comparing each control with what it last painted.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "forms/runtime/colour.h"
#include "forms/runtime/numerics.h"
#include "forms/runtime/picture.h"
#include "forms/runtime/typeface.h"

namespace runtime {

enum class BorderStyle : int { None = 0, FixedSingle = 1 };

// What the form last painted for a control, in pixels of the surface.
struct PaintRecord {
    bool shown = false;
    int x = 0, y = 0, w = 0, h = 0;
};

// A picture sprite: a layer above the form's surface showing a bitmap.
struct PictureBox {
    Single Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    const Picture* picture = nullptr;
    bool AutoSize = false;
    BorderStyle border = BorderStyle::None;
    Colour BackColor = system_colours::window_text;
    Colour ForeColor = system_colours::window_text;

    PaintRecord painted;                  // runtime's bookkeeping
    std::shared_ptr<const Picture> face;  // the box as shown: border and clipped picture
};

enum class ShapeKind : int { Rectangle = 0, Square = 1, Oval = 2, Circle = 3 };

// A windowless shape painted on the form's surface.
struct Shape {
    Single Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    ShapeKind kind = ShapeKind::Rectangle;
    Colour BorderColor = system_colours::window_text;
    Colour FillColor = RGB(0, 0, 0);
    bool filled = false;       // FillStyle solid
    bool opaque_back = false;  // BackStyle opaque
    Colour BackColor = RGB(255, 255, 255);

    PaintRecord painted;
};

enum class Alignment : int { Left = 0, Right = 1, Center = 2 };

// A windowless one-line label painted on the form's surface; with AutoSize it fits its caption.
struct Label {
    std::string Caption;
    Single Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool AutoSize = false;
    Alignment alignment = Alignment::Left;
    BorderStyle border = BorderStyle::None;
    bool opaque_back = true;
    Colour BackColor = RGB(255, 255, 255);
    Colour ForeColor = RGB(0, 0, 0);
    FontRequest font;

    PaintRecord painted;
    std::string rendered_caption;  // the caption that `text` holds
    bool rendered = false;
    TextMask text;
};

// A timer: while enabled, its handler runs about every Interval milliseconds as the platform's tick allows.
struct Timer {
    bool Enabled = false;
    Long Interval = 0;
    std::function<void()> on_timer;
};

}  // namespace runtime
