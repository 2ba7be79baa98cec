/*
 * Checks how names turn into project paths through the lookup tables and the replaceable path
 * handlers, and how pooled objects and bundle references are given back. The table tests feed rows
 * in directly or through an installed bundle and read them back with the getters, which report a
 * missing name in the log and answer an empty string. The recycling tests drive a hand-stepped
 * clock, so every delay is an exact number of frames. The cookie test needs no fixture because it
 * works on a local value.
 */
#include "engine/scene/GameObject.h"

#include "core/time/TimeUtility.h"
#include "core/util/GameObjectPool.h"

#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/LoadCookie.h"
#include "assets/lookup/ObjectUtility.h"
#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResPathConst.h"

#include "tests/assets/lookup/LookupFixture.h"
#include "tests/core/time/FrameDriver.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using dm::engine::platform::LogType;
using Quillmere::Define::PathDefine;

// Twelve rows, two of them deliberately invalid: Wrong points to a file called Other, so key and
// file name disagree, and Nested sits in a sub-folder of the atlas folder. Scenes may lie deeper,
// as Leve_1_001 does.
const nlohmann::json kTables = nlohmann::json::parse(R"({
  "prefab": {"Player": "Assets/HotfixRes/Prefab/Entity/Player.prefab",
             "RedPoint": "Assets/HotfixRes/Prefab/Panel/Common/RedPoint.prefab",
             "Wrong": "Assets/HotfixRes/Prefab/Entity/Other.prefab"},
  "panels": {"Common/RedPoint": "Assets/HotfixRes/Prefab/Panel/Common/RedPoint.prefab"},
  "sound": {"effect_click": "Assets/HotfixRes/Audio/effect/ui/effect_click.mp3",
            "effect_confirm": "Assets/HotfixRes/Audio/effect/ui/effect_confirm.ogg"},
  "scene": {"GameScene": "Assets/HotfixRes/Scene/GameScene.kerno",
            "Leve_1_001": "Assets/HotfixRes/Scene/PVE/1/Leve_1_001.kerno"},
  "textasset": {"total": "Assets/HotfixRes/TextAsset/Cfgs/total.bytes"},
  "atlas": {"CommonAtlas": "Assets/SpriteAtlas/CommonAtlas.spriteatlas",
            "Nested": "Assets/SpriteAtlas/Sub/Nested.spriteatlas"},
  "anim": {"idle": "Assets/HotfixRes/Animations/idle.anim"}
})");

class LookupTableTest : public dm::tests::LookupFixture
{
};

TEST_F(LookupTableTest, GettersFollowTheirTablesRulesExactly)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "ILLookupTable");
    log.Expect(LogType::Error, "资源未找到");
    // Init returns the number of rows accepted: 12 given, 2 refused, 10 kept. A refused row is
    // logged and does not stop the rows after it.
    EXPECT_EQ(ILLookupTable::Init(kTables), 10u);
    EXPECT_TRUE(log.Contains(LogType::Error, "row Wrong breaks the table's rule"));
    EXPECT_TRUE(log.Contains(LogType::Error, "row Nested breaks the table's rule"))
        << "atlases lie directly in their folder";

    // The same file is reachable under two keys: panels are keyed by their path below the Panel
    // folder, prefabs by bare file name. Each getter refuses the other's form, as the next lines
    // show.
    EXPECT_EQ(ILLookupTable::GetPanelsPath("Common/RedPoint"), ILLookupTable::GetPrefabPath("RedPoint"));
    EXPECT_EQ(ILLookupTable::GetPrefabPath("Panel/Common/RedPoint"), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "资源未找到:Panel/Common/RedPoint"));
    EXPECT_EQ(ILLookupTable::GetPanelsPath("RedPoint"), "");
    EXPECT_EQ(ILLookupTable::GetScenePath("GameScene"), "Assets/HotfixRes/Scene/GameScene.kerno");
    EXPECT_EQ(ILLookupTable::GetScenePath("gamescene"), "") << "keys are case-sensitive";
    EXPECT_EQ(ILLookupTable::GetScenePath("Leve_1_001"), "Assets/HotfixRes/Scene/PVE/1/Leve_1_001.kerno");
    EXPECT_TRUE(ILLookupTable::GetSoundPath("effect_click").ends_with(".mp3"));
    EXPECT_TRUE(ILLookupTable::GetSoundPath("effect_confirm").ends_with(".ogg"));
    EXPECT_EQ(ILLookupTable::GetTextAssetPath("total"), "Assets/HotfixRes/TextAsset/Cfgs/total.bytes");
    EXPECT_EQ(ILLookupTable::GetAnimPath("idle"), "Assets/HotfixRes/Animations/idle.anim");

    // The ten good rows are now duplicates and the two bad ones still break their rule, so nothing
    // is added. Reloading a table therefore needs Clear first.
    EXPECT_EQ(ILLookupTable::Init(kTables), 0u) << "a second row of a key is refused";
}

TEST_F(LookupTableTest, InitReadsTheGeneratedFileThroughTheFacade)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    EXPECT_FALSE(ILLookupTable::Init()) << "no file yet";
    Frame();  // the failed request leaves the cache
    Install({{.name = "cfgs",
              .assets = {{"Assets/HotfixRes/TextAsset/Cfgs/lookuptable.bytes", Resvault::AssetType::TextAsset,
                          kTables.dump()}}}});
    EXPECT_TRUE(ILLookupTable::Init());
    // Player and RedPoint remain of the three prefab rows; Wrong is refused on this route as well.
    EXPECT_EQ(ILLookupTable::RowCount("prefab"), 2u);
}

TEST_F(LookupTableTest, SlotsResolveThroughTheInstalledGettersAndAnEmptySlotAnswersNothing)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "资源未找到");
    // SetUp has cleared the handlers, so the constant has nothing to ask. It still logs the short
    // name it wanted, which is how an uninstalled handler shows itself.
    EXPECT_EQ(ResPathConst::PLAYER_PREFAB(), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "资源未找到:Player"));
    ILLookupTable::Init(kTables);
    PathDefine::PrefabsPathHandler = &ILLookupTable::GetPrefabPath;
    EXPECT_EQ(ResPathConst::PLAYER_PREFAB(), "Assets/HotfixRes/Prefab/Entity/Player.prefab");
    // Both the size and a position are pinned, so adding an entry, or inserting one before index
    // 8, has to be reflected here.
    EXPECT_EQ(ResPathConst::Entries().size(), 48u);
    EXPECT_EQ(ResPathConst::Entries()[8].shortName, "Disc");
}

class ObjectUtilityTest : public dm::tests::LookupFixture
{
protected:
    dm::tests::FrameDriver frames;
};

TEST_F(ObjectUtilityTest, DelayedRecyclingCountsRealTimeEvenAtTimeScaleZero)
{
    double scale = 0.0;
    // The driver's clock keeps advancing while the scale stays 0. A delay counted in scaled time
    // would never run out, so the recycling below proves that real time is used.
    TimeUtility::Bind(&frames.clock, [&] { return scale; });
    auto& prefab = world.CreateGameObject({.name = "fx"});
    GameObjectPool::CreatePool(&prefab, 0);
    auto* now = GameObjectPool::Spawn(&prefab);
    ObjectUtility::DestorytoCacheByDelay(now, 0.0f);
    EXPECT_FALSE(GameObjectPool::IsSpawned(now)) << "a delay of 0 recycles in the call";

    auto* later = GameObjectPool::Spawn(&prefab);
    ObjectUtility::DestorytoCacheByDelay(later, 0.5f);
    // Four frames of 0.1 s make 0.4 s, short of the 0.5 s delay. Three more make 0.7 s, well past
    // it, so rounding in the sum of tenths cannot decide the result.
    frames.Frames(4, 0.1);
    EXPECT_TRUE(GameObjectPool::IsSpawned(later));
    frames.Frames(3, 0.1);
    EXPECT_FALSE(GameObjectPool::IsSpawned(later)) << "0.5 s of real time have passed";

    std::vector<std::string> order;
    auto* cached = GameObjectPool::Spawn(&prefab);
    // The callback records whether the object is still out of the pool when it runs, which turns
    // the order of callback and recycle into something the test can compare.
    ObjectUtility::DestoryCache(cached, 0.0f,
                                [&] { order.push_back(GameObjectPool::IsSpawned(cached) ? "out" : "in"); });
    EXPECT_TRUE(GameObjectPool::IsSpawned(cached)) << "even with delay 0 nothing happens in the call";
    frames.Frame(0.1);
    EXPECT_EQ(order, std::vector<std::string>{"out"}) << "the callback runs before the recycle";
    EXPECT_FALSE(GameObjectPool::IsSpawned(cached));

    auto& stranger = world.CreateGameObject({.name = "stranger"});
    ObjectUtility::DestorytoCache(&stranger);
    ObjectUtility::DestorytoCache(nullptr);
    // Destruction is deferred to the flush, so the search by name is made after it. The null
    // passed just before must simply be tolerated.
    world.FlushDestroyed();
    EXPECT_EQ(world.Find("stranger"), nullptr) << "what the pool did not hand out is destroyed";
}

TEST(LoadCookie, RecordsEachNameOnceUntilClosedAndAgainAfterCleanup)
{
    auto cookie = Quillmere::Resource::LoadCookie::CreateLoadCookie();
    EXPECT_EQ(cookie.refbundles(), nullptr);
    cookie.AddRef("ui");
    cookie.AddRef("ui");
    ASSERT_NE(cookie.refbundles(), nullptr);
    EXPECT_EQ(*cookie.refbundles(), std::vector<std::string>{"ui"});
    cookie.UnRefAll();
    cookie.AddRef("fx");
    // UnRefAll leaves an empty list rather than a null one and closes the cookie: the name added
    // afterwards is dropped. Cleanup opens it again.
    EXPECT_TRUE(cookie.refbundles()->empty());
    cookie.Cleanup();
    cookie.AddRef("fx");
    EXPECT_EQ(*cookie.refbundles(), std::vector<std::string>{"fx"});
}

}  // namespace
