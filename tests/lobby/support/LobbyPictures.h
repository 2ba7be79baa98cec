#pragma once

#include "tests/lobby/support/LobbyHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace dm::tests
{

/// A picture of the screen for a person to look at, `<folder>/<name>-<code>.png`, in the language of
/// `code` ("en", "zh-CN"). Labels set as text are translated when drawn: `refill` draws the window
/// again once the language is switched. The terms stay in that language.
inline void Picture(LobbyHarness& h, const std::filesystem::path& folder, const std::string& name,
                    const std::string& code, const std::function<void()>& refill = {})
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
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(h.Snapshot(folder / (name + "-" + code + ".png"), error)) << error;
}

/// The picture in English and in Chinese; the terms are English again after.
inline void Pictures(LobbyHarness& h, const std::filesystem::path& folder, const std::string& name,
                     const std::function<void()>& refill = {})
{
    for (const std::string code : {"en", "zh-CN"})
    {
        Picture(h, folder, name, code, refill);
        if (::testing::Test::HasFatalFailure())
        {
            return;
        }
    }
    h.Terms().SetLanguage("en");
}

}  // namespace dm::tests
