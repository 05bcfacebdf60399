#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/text/font_folder_face_finder.h"
#include "tests/text/font_fixture.h"

namespace text_test {
namespace {

text::FontFace find_in(const std::vector<std::filesystem::path>& folders, const runtime::FontRequest& font) {
    return text::FontFolderFaceFinder(folders).find(font);
}

// The label's lookup, family by family, over a folder that holds some of the faces it knows by file name. A face
// copied in under another face's name stands for that face: the finder goes by names, as a fonts folder does.
TEST(FontFolderFinding, FamilyThenStandInThenSansThenAnyFont) {
    struct Case {
        const char* what;
        std::vector<std::string> names;  // files of the folder
        runtime::FontRequest request;
        const char* file;  // the one found; empty for none
        const char* family;
        bool bold, italic;
    };
    const Case cases[] = {
        {"a player's Comic Sans MS over the stand-in",
         {"comic.ttf", "comicbd.ttf", "comici.ttf", "comicz.ttf", "ComicNeue-BoldItalic.otf"},
         label_font(),
         "comicz.ttf",
         "Comic Sans MS",
         true,
         true},
        {"Comic Neue for Comic Sans MS, in its real bold italic",
         {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf", "ComicNeue-Italic.otf", "ComicNeue-BoldItalic.otf",
          "DejaVuSans-BoldOblique.ttf"},
         label_font(),
         "ComicNeue-BoldItalic.otf",
         "Comic Neue",
         true,
         true},
        {"the stand-in family over another family's exact style",
         {"ComicNeue-Bold.otf", "DejaVuSans-BoldOblique.ttf"},
         label_font(),
         "ComicNeue-Bold.otf",
         "Comic Neue",
         true,
         false},
        {"a sans for a family unknown, in its real bold italic",
         {"ComicNeue-BoldItalic.otf", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-BoldOblique.ttf"},
         {"Korvane Missing Family", 18, true, true},
         "DejaVuSans-BoldOblique.ttf",
         "DejaVu Sans",
         true,
         true},
        {"each style its own face",
         {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf", "ComicNeue-Italic.otf"},
         {"Comic Neue", 18, false, true},
         "ComicNeue-Italic.otf",
         "Comic Neue",
         false,
         true},
        {"file names in any case", {"COMICZ.TTF"}, label_font(), "COMICZ.TTF", "Comic Sans MS", true, true},
        {"faces in subfolders",
         {"comic/sub/comicz.ttf"},
         label_font(),
         "comic/sub/comicz.ttf",
         "Comic Sans MS",
         true,
         true},
        {"the first font file when no family is known",
         {"zz-other.ttf", "b-other.otf", "notes.txt"},
         label_font(),
         "b-other.otf",
         "",
         false,
         false},
        {"nothing without a font file", {"notes.txt"}, label_font(), "", "", false, false},
    };
    for (const Case& c : cases) {
        FontFolder folder;
        for (const std::string& name : c.names) folder.add(comic_neue("Regular"), name);
        const text::FontFace face = find_in({folder.path()}, c.request);
        EXPECT_EQ(face.file, *c.file ? folder / c.file : "") << c.what;
        EXPECT_EQ(face.family, c.family) << c.what;
        EXPECT_EQ(face.bold, c.bold) << c.what;
        EXPECT_EQ(face.italic, c.italic) << c.what;
    }
}

// The user's folder comes first: the same file there wins over the system's, and a missing folder is no fault.
TEST(FontFolderFinding, EarlierFolderWinsAndMissingFoldersAreSkipped) {
    FontFolder user, system;
    const std::string users_face = user.add(comic_neue("BoldItalic"), "comicz.ttf");
    system.add(comic_neue("BoldItalic"), "comicz.ttf");
    const std::filesystem::path missing = user.path() / "no-such-folder";
    EXPECT_EQ(find_in({missing, user.path(), system.path()}, label_font()).file, users_face);
    EXPECT_EQ(find_in({missing}, label_font()).file, "");
}

// The program's own faces are the last resort: any known face of the system's wins over them, and they win over
// a system font of no known family.
TEST(FontFolderFinding, OwnFacesOnlyWhereTheSystemHasNoneOfTheKnownFaces) {
    FontFolder own;
    const std::string stand_in = own.add(comic_neue("BoldItalic"), "ComicNeue-BoldItalic.otf");
    const auto with_own = [&](const FontFolder& system) {
        return text::FontFolderFaceFinder({system.path()}, {own.path()}).find(label_font());
    };
    const FontFolder with_sans({{comic_neue("Regular"), "DejaVuSans.ttf"}});
    EXPECT_EQ(with_own(with_sans).file, with_sans / "DejaVuSans.ttf");
    const FontFolder unknown_only({{comic_neue("Regular"), "b-other.ttf"}});
    EXPECT_EQ(with_own(unknown_only).file, stand_in);
    const FontFolder empty;
    const text::FontFace face = with_own(empty);
    EXPECT_EQ(face.file, stand_in);
    EXPECT_EQ(face.family, "Comic Neue");
    EXPECT_TRUE(face.bold && face.italic);
}

// What the folder finder found is what the label draws: the real bold italic face, not a synthesised one.
TEST(FontFolderFinding, FoundFaceIsTheOneRendered) {
    const FontFolder only_bold_italic({{comic_neue("BoldItalic"), "comicz.ttf"}});
    const FontFolder every_face(
        {{comic_neue("Regular"), "ComicNeue-Regular.otf"}, {comic_neue("BoldItalic"), "ComicNeue-BoldItalic.otf"}});
    auto from_comic_sans = typeface_over(only_bold_italic.path());
    auto from_comic_neue = typeface_over(every_face.path());
    const auto drawn = from_comic_sans.render(label_font(), "EARTH");
    ASSERT_GT(drawn.width, 0);
    EXPECT_TRUE(drawn.coverage == from_comic_neue.render(label_font(), "EARTH").coverage);
}

// The platform's own lookup, over the fonts installed for the user and the system, as the game makes it.
TEST(PlatformFaceFinder, LabelFontIsAnInstalledBoldItalicFile) {
    const text::FontFace face = text::platform_face_finder()->find(label_font());
    ASSERT_FALSE(face.file.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(face.file)) << face.file;
    EXPECT_TRUE(face.bold);
    EXPECT_TRUE(face.italic);
}

}  // namespace
}  // namespace text_test
