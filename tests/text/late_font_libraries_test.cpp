// The font renderer is loaded for a render and unloaded after it, so that nothing of it stays in memory between
// renders; a render after that loads it again and draws the same text. No text-shaping library comes with it.
// This program links no font library of its own (fontconfig would bring FreeType in at exec): its faces are
// found in the test font folder.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/text/font_fixture.h"

namespace text_test {
namespace {

// Whether the library is in the process, without loading it.
bool loaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(LateFontLibraries, RendererIsInMemoryOnlyWhileItRenders) {
    const char* const renderer[] = {"libfreetype.so.6", "libharfbuzz.so.0"};
    text::FreetypeTypeface typeface = typeface_over();
    for (const char* library : renderer) ASSERT_FALSE(loaded(library)) << library << " is loaded before a render";

    const runtime::TextMask first = typeface.render(label_font(), "YOU HAVE SAVED THE EARTH");
    ASSERT_GT(first.width, 0);
    for (const char* library : renderer) EXPECT_FALSE(loaded(library)) << library << " stays after a render";

    const runtime::TextMask again = typeface.render(label_font(), "YOU HAVE SAVED THE EARTH");
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.height, first.height);
    EXPECT_EQ(again.coverage, first.coverage);
    for (const char* library : renderer) EXPECT_FALSE(loaded(library)) << library << " stays after a render";
}

}  // namespace
}  // namespace text_test
