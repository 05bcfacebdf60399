// The control array ufo1: elements by a 16-bit index, new elements as hidden copies of element 0.

#include <gtest/gtest.h>

#include <optional>

#include "forms/runtime/control_array.h"
#include "forms/runtime/controls.h"

namespace {

using runtime::ControlArray;
using runtime::PictureBox;

template <typename F>
std::optional<int> error_of(F&& f) {
    try {
        f();
    } catch (const runtime::RuntimeError& error) {
        return error.number();
    }
    return std::nullopt;
}

// Element 0 as the window designs the template: a fixed box with a border, narrower than its picture.
struct TemplateArray : ::testing::Test {
    TemplateArray() {
        PictureBox& first = ufo1.create_first();
        first.Left = 4200;
        first.Top = 5160;
        first.Width = 915;
        first.Height = 885;
        first.Visible = true;
        first.picture = &picture;
        first.border = runtime::BorderStyle::FixedSingle;
        first.BackColor = runtime::system_colours::menu;
    }
    runtime::Picture picture{70, 55, std::vector<std::uint32_t>(70 * 55, 0xFF0000)};
    ControlArray<PictureBox> ufo1;
};

TEST_F(TemplateArray, ABadIndexRaisesSubscriptOutOfRangeOrOverflow) {
    ufo1.Load(1);
    const struct {
        long index;
        int error;
    } cases[] = {
        {2, 9},       // not loaded
        {-1, 9},      // a 16-bit index, but no element
        {32767, 9},   // the largest 16-bit index
        {-32768, 9},  // the smallest
        {32768, 6},   // does not fit 16 bits
        {-32769, 6}, {100000, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(error_of([&] { ufo1(c.index); }), c.error);
        EXPECT_FALSE(ufo1.exists(c.index));
    }
    EXPECT_EQ(error_of([&] { ufo1.Load(32768); }), 6);
    EXPECT_EQ(error_of([&] { ufo1.Load(-1); }), 9);
    EXPECT_EQ(error_of([&] { ufo1(0); }), std::nullopt);
    EXPECT_EQ(error_of([&] { ufo1(1); }), std::nullopt);
}

TEST_F(TemplateArray, LoadMakesAHiddenCopyOfElementZeroWithItsOwnPlace) {
    ufo1.Load(1);
    ufo1.Load(5);  // elements need not be loaded in order; the ones between stay missing
    EXPECT_FALSE(ufo1.exists(3));

    for (long i : {1L, 5L}) {
        const PictureBox& copy = ufo1(i);
        EXPECT_FALSE(copy.Visible) << "a loaded element starts hidden although element 0 is shown";
        EXPECT_EQ(copy.Left, 4200);
        EXPECT_EQ(copy.Top, 5160);
        EXPECT_EQ(copy.Width, 915);
        EXPECT_EQ(copy.Height, 885);
        EXPECT_EQ(copy.picture, &picture);
        EXPECT_EQ(copy.border, runtime::BorderStyle::FixedSingle);
        EXPECT_EQ(copy.BackColor, runtime::system_colours::menu);
    }

    // Each element has a place of its own.
    ufo1(1).Left = 100;
    ufo1(1).Top = -885;
    ufo1(1).Visible = true;
    ufo1(0).Left = 7;
    EXPECT_EQ(ufo1(5).Left, 4200);
    EXPECT_EQ(ufo1(0).Top, 5160);
    EXPECT_TRUE(ufo1(0).Visible);
    EXPECT_EQ(ufo1(1).Left, 100);
    EXPECT_EQ(&ufo1(1), &ufo1(1)) << "an element stays the same object";

    int visited = 0;
    ufo1.for_each([&](PictureBox&) { ++visited; });
    EXPECT_EQ(visited, 3);
}

TEST_F(TemplateArray, LoadingAnElementTwiceIsAnError) {
    ufo1.Load(1);
    ufo1(1).Left = 123;
    EXPECT_EQ(error_of([&] { ufo1.Load(1); }), 360);
    EXPECT_EQ(error_of([&] { ufo1.Load(0); }), 360);
    EXPECT_EQ(ufo1(1).Left, 123) << "the failed load left the element alone";
}

}  // namespace
