/*
 * Checks that the font library is bound at run time, and that a failure, be it of the library or
 * of a font file, names what could not be opened.
 */
#include "engine/ui/Font.h"
#include "engine/ui/TtfLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace dm::engine::ui
{
namespace
{

TEST(TtfLibrary, AMissingLibraryIsNamedAndLeavesTheTargetUnbound)
{
    TtfLibrary out;
    std::string error;
    EXPECT_FALSE(TtfLibrary::Bind("libdm-no-such-ttf.so.0", out, error));
    EXPECT_NE(error.find("libdm-no-such-ttf.so.0"), std::string::npos) << error;
    EXPECT_EQ(out.TTF_OpenFont, nullptr);
}

// Needs a loadable library and this DejaVu file on the machine; without them the test fails
// instead of being skipped.
TEST(TtfLibrary, AFontOpensThroughTheLoadedLibraryAndAMissingFileIsNamed)
{
    std::string error;
    const TtfLibrary* ttf = TtfLibrary::Get(error);
    ASSERT_NE(ttf, nullptr) << error;
    EXPECT_NE(ttf->sdl, nullptr);

    const auto font = TtfFont::Open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_GT(font->LineHeight(20), 0.0f);
    EXPECT_GT(font->Advance(U'W', 20), font->Advance(U'i', 20));

    // Cleared so that the search below can only match text from this call.
    error.clear();
    EXPECT_EQ(TtfFont::Open("/nonexistent/dm-font.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/dm-font.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace dm::engine::ui
