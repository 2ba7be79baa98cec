/*
 * Plays a local match with the battle views attached and rasterizes the scene on the CPU at chosen
 * steps, so a test can compare a drawn match with an undrawn one. The fixture silences the log and
 * points local data at a temporary folder before the test body runs. The art is loaded on first
 * use and shared by later matches.
 */
#pragma once

#include "engine/render/CpuRasterBackend.h"
#include "engine/render/DrawList.h"

#include "core/storage/LocalData.h"

#include "battle/frames/MatchSnapshot.h"
#include "battle/match/LocalMatch.h"
#include "battle/scenario/MatchContent.h"
#include "battle/view/scene/BattleView.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LocalPlay.h"

namespace battle_view_test
{

/// The packaged sample art, loaded once.
inline std::shared_ptr<const GamePlay::ViewArt> SampleArt()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // load problems are reported only by that first call.
    static const std::shared_ptr<const GamePlay::ViewArt> art = []
    {
        std::vector<std::string> problems;
        auto loaded =
            GamePlay::LoadBattleArt(std::filesystem::path(DM_BUILD_CONTENT_DIR) / "Bundles", problems);
        for (const std::string& p : problems)
        {
            ADD_FAILURE() << p;
        }
        return loaded;
    }();
    return art;
}

class DrawnMatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log.SilenceAll();
        Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    }
    dm::tests::LogCapture log;
    dm::tests::TempFolder storage{"drawn"};
};

// A whole match with its views and frames drawn every `every` steps (0: views without drawing).
inline GamePlay::World::LocalMatchResult PlayDrawn(GamePlay::World::LocalMatchDef def, int every,
                                                   int* frames = nullptr, bool loadTables = true)
{
    GamePlay::World::MatchSnapshot snapshot;
    def.installers.push_back(snapshot.Installer(SampleArt()));
    int drawn = 0;
    const auto draw = [&](std::int32_t step)
    {
        GamePlay::BattleView* view = GamePlay::BattleView::Find();
        // Testing every > 0 first keeps the remainder from dividing by zero. With every at 40,
        // steps such as 40, 80 and 120 are drawn.
        if (every > 0 && step % every == 0 && view != nullptr)
        {
            dm::engine::render::DrawList list;
            view->Draw(list, 320, 240, "STEP " + std::to_string(step));
            dm::engine::render::CpuRasterBackend backend;
            backend.Render(list, 320, 240, {0.0f, 0.0f, 0.0f, 1.0f});
            // Only frames whose draw list holds something are counted, so an empty scene does not
            // pass for a drawn one.
            drawn += list.Size() > 0 ? 1 : 0;
        }
    };
    // A caller that plays matches in parallel passes false and loads the tables once beforehand.
    if (loadTables)
    {
        match_test::LoadSampleTables();
    }
    GamePlay::Scenario::PlayOnContent(def, {.levels = DM_CONTENT_LEVELS_DIR, .texts = DM_CONTENT_TEXT_DIR});
    GamePlay::World::LocalMatch match(std::move(def));
    std::string error;
    EXPECT_TRUE(match.Prepare(error)) << error;
    const GamePlay::World::LocalMatchResult r = match.Run(std::function<void(std::int32_t)>(draw));
    if (frames != nullptr)
    {
        *frames = drawn;
    }
    return r;
}

}  // namespace battle_view_test
