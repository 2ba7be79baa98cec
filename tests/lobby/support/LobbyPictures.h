#pragma once

#include "app/settings/SettingsSystem.h"
#include "tests/lobby/support/HarnessLanguages.h"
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

/// Chooses the language of `code` ("en", "zh-CN") through the settings, as the player chooses it: the
/// terms, the setting and the font switch, and every shown window, under a dialog too, rewrites the texts
/// it formatted itself ("OnLanguageChange"). The settings service is fresh after; the terms stay.
inline void ChooseLanguage(LobbyHarness& h, const std::string& code)
{
    HarnessLanguages languages{h};
    languages.Install();
    SettingsSystem::instance().ChangeLanguage(code == "en" ? "English" : "ChineseSimplified");
    SettingsSystem::ResetInstance();
    h.RunFrames(2);
}

/// A picture of the screen for a person to look at, `<folder>/<name>-<code>.png`, in the language of
/// `code` ("en", "zh-CN"), chosen through the settings. `refill` redraws what the test drew from its own
/// figures. The terms stay in that language.
inline void Picture(LobbyHarness& h, const std::filesystem::path& folder, const std::string& name,
                    const std::string& code, const std::function<void()>& refill = {})
{
    ChooseLanguage(h, code);
    if (refill)
    {
        refill();
    }
    Snap(h, folder, name + "-" + code);
}

/// The picture in English and in Chinese; English is chosen again after, and `refill` run in it.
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
    ChooseLanguage(h, "en");
    if (refill)
    {
        refill();
    }
}

}  // namespace dm::tests
