#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace dm::tests
{

/// How near a picture must stay to its golden one: rounding and font versions move an edge by a pixel,
/// a missing or misplaced part moves far more.
struct PictureTolerance
{
    /// Channels compared in each pixel: 3 (the colour) or 4 (with the alpha).
    int channels = 4;
    /// A pixel has changed when one of its channels moved by more than this.
    int pixelDelta = 16;
    /// The largest mean channel difference.
    double meanDelta = 1.0;
    /// The largest share of changed pixels.
    double changedShare = 0.005;
};

/// With DM_UPDATE_GOLDEN set in the environment, copies the PNG `made` over `golden` and answers true
/// (the test then skips, saying so); false otherwise.
bool UpdateGolden(const std::filesystem::path& made, const std::filesystem::path& golden);

/// Whether the PNG `made` has the size of `golden` and stays within `tolerance` of it; a failure says
/// by how much it moved.
::testing::AssertionResult LooksLikeGolden(const std::filesystem::path& made,
                                           const std::filesystem::path& golden,
                                           const PictureTolerance& tolerance);

}  // namespace dm::tests
