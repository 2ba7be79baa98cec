/*
 * Checks the run-time binding of SDL2 and SDL2_image: Bind looks functions up in two libraries
 * given by name and stores them as pointers in an SdlLibrary, while Get hands out the one the
 * process shares. After a refusal the error must name what was missing and the pointers checked
 * must still be null.
 */
#include "engine/render/SdlLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace dm::engine::render
{
namespace
{

TEST(SdlLibrary, AMissingLibraryIsNamedAndLeavesTheTargetUnbound)
{
    SdlLibrary out;
    std::string error;
    EXPECT_FALSE(SdlLibrary::Bind("libdm-no-such-sdl.so.0", "libSDL2_image-2.0.so.0", out, error));
    EXPECT_NE(error.find("libdm-no-such-sdl.so.0"), std::string::npos) << error;
    EXPECT_EQ(out.SDL_FreeSurface, nullptr);

    error.clear();
    // The first name has to load here, or the error would name SDL2 instead of the missing image
    // library.
    EXPECT_FALSE(SdlLibrary::Bind("libSDL2-2.0.so.0", "libdm-no-such-image.so.0", out, error));
    EXPECT_NE(error.find("libdm-no-such-image.so.0"), std::string::npos) << error;
    EXPECT_EQ(out.IMG_SavePNG, nullptr);
}

TEST(SdlLibrary, ALibraryWithoutAFunctionIsRefusedByTheFunctionsName)
{
    // The C library loads but is no SDL: the first function looked up is missing.
    SdlLibrary out;
    std::string error;
    EXPECT_FALSE(SdlLibrary::Bind("libc.so.6", "libc.so.6", out, error));
    EXPECT_NE(error.find("SDL_ConvertSurfaceFormat"), std::string::npos) << error;
    EXPECT_EQ(out.SDL_ConvertSurfaceFormat, nullptr);
}

TEST(SdlLibrary, TheProcesssLibraryIsBoundOnceAndWorks)
{
    std::string error;
    const SdlLibrary* sdl = SdlLibrary::Get(error);
    ASSERT_NE(sdl, nullptr) << error;
    // The same address twice shows that the second call bound nothing anew.
    EXPECT_EQ(SdlLibrary::Get(error), sdl);
    SDL_Surface* surface = sdl->SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << sdl->SDL_GetError();
    EXPECT_EQ(surface->w, 4);
    EXPECT_EQ(surface->h, 3);
    sdl->SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace dm::engine::render
