/*
 * Compares a rendered PNG with a stored one by two measures: the mean channel difference, which
 * catches a slight shift over the whole picture, and the share of clearly changed pixels, which
 * catches a small part that moved far. Both must stay under their limits. UpdateGolden is the
 * separate path that replaces the stored picture instead of comparing.
 */
#include "tests/support/GoldenPicture.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

namespace dm::tests
{

bool UpdateGolden(const std::filesystem::path& made, const std::filesystem::path& golden)
{
    // Being set is enough: the value isn't read, so even DM_UPDATE_GOLDEN=0 overwrites the
    // picture.
    if (std::getenv("DM_UPDATE_GOLDEN") == nullptr)
    {
        return false;
    }
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(made, golden, std::filesystem::copy_options::overwrite_existing);
    return true;
}

::testing::AssertionResult LooksLikeGolden(const std::filesystem::path& made,
                                           const std::filesystem::path& golden,
                                           const PictureTolerance& tolerance)
{
    std::string error;
    const auto now = engine::render::Texture::LoadPng(made, error);
    if (now == nullptr)
    {
        return ::testing::AssertionFailure() << error;
    }
    const auto was = engine::render::Texture::LoadPng(golden, error);
    if (was == nullptr)
    {
        return ::testing::AssertionFailure() << error << " (DM_UPDATE_GOLDEN=1 writes it)";
    }
    // Equal sizes come first because the loop below uses one index for both pixel buffers.
    if (now->Width() != was->Width() || now->Height() != was->Height())
    {
        return ::testing::AssertionFailure()
               << made << " is " << now->Width() << "x" << now->Height() << ", its golden picture "
               << was->Width() << "x" << was->Height();
    }
    const auto channels = static_cast<std::size_t>(std::clamp(tolerance.channels, 1, 4));
    const auto& a = now->Pixels();
    const auto& b = was->Pixels();
    double total = 0.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
    {
        // The pixel counts as changed by its worst channel, so a large move in one isn't averaged
        // away by the others.
        int worst = 0;
        for (std::size_t c = 0; c < channels; ++c)
        {
            const int delta = std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
            total += delta;
            worst = std::max(worst, delta);
        }
        changed += worst > tolerance.pixelDelta ? 1 : 0;
    }
    // At least 1, so an empty picture doesn't divide by zero.
    const double pixels = static_cast<double>(std::max<std::size_t>(a.size() / 4, 1));
    const double mean = total / (pixels * static_cast<double>(channels));
    const double share = static_cast<double>(changed) / pixels;
    // Both limits are exclusive. With the defaults, a 100x100 picture may have 49 changed pixels
    // (0.0049) but not 50 (0.005), and its summed difference must stay below 40000 (10000 pixels
    // times 4 channels times 1.0).
    if (mean < tolerance.meanDelta && share < tolerance.changedShare)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << made << " moved from " << golden << ": mean channel difference " << mean << " (at most "
           << tolerance.meanDelta << "), share of pixels that changed " << share << " (at most "
           << tolerance.changedShare << ")";
}

}  // namespace dm::tests
