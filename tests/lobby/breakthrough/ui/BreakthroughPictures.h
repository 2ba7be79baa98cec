#pragma once

#include "tests/lobby/support/LobbyHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace dm::tests
{

/// A picture of the screen in English and in Chinese, for a person to look at. The labels set as text
/// are translated when drawn: `refill` draws the window again in each language.
inline void BreakthroughPictures(LobbyHarness& h, const std::string& name,
                                 const std::function<void()>& refill = {})
{
    const auto folder = std::filesystem::path(DM_BREAKTHROUGH_PICTURES);
    std::filesystem::create_directories(folder);
    for (const std::string code : {"en", "zh-CN"})
    {
        std::string error;
        ASSERT_TRUE(h.Terms().LoadTable(
            std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Terms" / (code + ".json"), error))
            << error;
        h.Terms().SetLanguage(code);
        if (refill)
        {
            refill();
        }
        h.RunFrames(2);
        EXPECT_TRUE(h.Snapshot(folder / (name + "-" + code + ".png"), error)) << error;
    }
    h.Terms().SetLanguage("en");
    if (refill)
    {
        refill();
    }
}

}  // namespace dm::tests
