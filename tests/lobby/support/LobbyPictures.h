#pragma once

#include "tests/lobby/support/LobbyHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace dm::tests
{

/// Draws two frames and writes the screen to `<folder>/<file>.png`, for a person to look at.
inline void Snap(LobbyHarness& h, const std::filesystem::path& folder, const std::string& file)
{
    h.RunFrames(2);
    std::string error;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(h.Snapshot(folder / (file + ".png"), error)) << error;
}

/// Switches the harness's terms to the language of `code` ("en", "zh-CN").
inline void UseTerms(LobbyHarness& h, const std::string& code)
{
    std::string error;
    ASSERT_TRUE(h.Terms().LoadTable(
        std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Terms" / (code + ".json"), error))
        << error;
    h.Terms().SetLanguage(code);
}

/// A picture of the screen for a person to look at, `<folder>/<name>-<code>.png`, in the language of
/// `code` ("en", "zh-CN"). Labels set as text are translated when drawn: `refill` draws the window
/// again once the language is switched. The terms stay in that language.
inline void Picture(LobbyHarness& h, const std::filesystem::path& folder, const std::string& name,
                    const std::string& code, const std::function<void()>& refill = {})
{
    UseTerms(h, code);
    if (::testing::Test::HasFatalFailure())
    {
        return;
    }
    if (refill)
    {
        refill();
    }
    Snap(h, folder, name + "-" + code);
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
