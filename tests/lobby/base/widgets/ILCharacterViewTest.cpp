/*
 * Follows an ILCharacterView through the stay of a hero in its slot: set, kept, swapped through a
 * pool of pictures, turned, given its appearance effects and recycled. SetCharacter takes a
 * record, a model id or a table row, and the tests pin down how the first two differ when the hero
 * is already shown. A turn is drawn flat, by scaling the picture's width with the cosine of the
 * angle. Effects belong to the hero on show, so they are counted after a repeat and after a swap.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"

#include "lobby/base/widgets/ILCharacterView.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILCharacterView;

// The sample heroes: Ash (1, "portrait_ash", size 10000) and Bram (3, "portrait_bram", size 11000).
constexpr std::int32_t kAsh = 1;
constexpr std::int32_t kBram = 3;

class ModelCell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::UI::ILPowerupSystem::Instance()->Init();
        slot = &Quillmere::Core::SceneWorld::Get().CreateGameObject({.name = "RoleSlot"});
        cell.Init(slot);
    }
    void TearDown() override
    {
        cell.Cleanup();
        Quillmere::UI::ILPowerupSystem::Release();
    }
    // Counts active children named "model"; anything else under the slot, and a hidden model, is
    // left out.
    std::size_t ShownModels() const
    {
        std::size_t shown = 0;
        for (const auto* child : slot->GetTransform().Children())
        {
            shown += child->GetGameObject().Name() == "model" && child->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    LogCapture logs;
    LobbyHarness h;
    dm::engine::scene::GameObject* slot = nullptr;
    ILCharacterView cell;
};

TEST_F(ModelCell, TheSameHeroKeepsItsModelAndANewOneSwapsThroughThePool)
{
    Quillmere::UI::ILCharacterData ash;
    ash.modelID = kAsh;
    cell.SetCharacter(&ash);
    dm::engine::scene::GameObject* first = cell.GetCharacterTransform();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cell.Discs(), 1);
    EXPECT_FLOAT_EQ(cell.ModelScale(), 1.0f);

    // By record: nothing respawned, the disc left as it is; by model id: the default disc again.
    cell.RestoreEquipment(9, 2);
    // Disc 9, put on just before, serves as a marker: had this call set the default disc again,
    // the check on EquipmentId would fail.
    cell.SetCharacter(&ash);
    EXPECT_EQ(cell.GetCharacterTransform(), first);
    EXPECT_EQ(cell.EquipmentId(), 9);
    cell.SetCharacter(kAsh);
    EXPECT_EQ(cell.GetCharacterTransform(), first);
    EXPECT_EQ(cell.EquipmentId(), ILCfgMgr::GetILCharacterCfg(kAsh)->defaultDiscID);
    EXPECT_EQ(cell.Discs(), 1);

    cell.SetCharacter(kBram);
    EXPECT_EQ(cell.modelID, kBram);
    EXPECT_NE(cell.GetCharacterTransform(), first);
    EXPECT_EQ(ILCharacterView::Pooled("portrait_ash"), 1u) << "Ash's picture waits in the pool";
    EXPECT_EQ(ShownModels(), 1u);
    // The size column counts in ten-thousandths: 11000 / 10000 = 1.1.
    EXPECT_FLOAT_EQ(cell.ModelScale(), 1.1f);

    // Ash again takes his picture back from the pool.
    cell.SetCharacter(kAsh);
    EXPECT_EQ(cell.GetCharacterTransform(), first);
    // The count drops back to 0 because the picture is moved out of the pool and not copied.
    EXPECT_EQ(ILCharacterView::Pooled("portrait_ash"), 0u);

    cell.SetCharacter(4242);
    EXPECT_EQ(cell.modelID, kAsh) << "an id without a row changes nothing";
    // The cast picks the overload for records, as a bare nullptr would fit the one for table rows
    // just as well.
    cell.SetCharacter(static_cast<const Quillmere::UI::ILCharacterData*>(nullptr));
    EXPECT_EQ(cell.modelID, kAsh);
}

TEST_F(ModelCell, ADragTurnsThePictureAndTheAppearanceFacesFrontAgain)
{
    // Without a model the drag must not build up an angle, or the next hero would appear already
    // turned.
    cell.Drag(10.0f);
    EXPECT_EQ(cell.Yaw(), 0.0f) << "nothing to turn";
    cell.SetCharacter(kAsh);
    auto& t = cell.GetCharacterTransform()->GetTransform();
    cell.Drag(-120.0f);  // 60 degrees
    // A drag of -120 turns by 60 degrees, half a degree per unit, and cos 60 = 0.5. The height
    // keeps its full size.
    EXPECT_NEAR(t.LocalScale().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(t.LocalScale().y, 1.0f);
    cell.Drag(-120.0f);  // 120 degrees: seen from behind, mirrored
    EXPECT_NEAR(t.LocalScale().x, -0.5f, 1e-4f);
    cell.Drag(-60.0f);  // 150... then edge-on never vanishes
    cell.Drag(-60.0f);
    // The last two drags add 30 degrees each, from 120 over 150 to 180. The picture is still seen
    // from behind, so its width stays negative and clear of zero.
    EXPECT_LE(t.LocalScale().x, -0.12f + 1e-4f);
    cell.Appear();
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_EQ(cell.LastTrigger(), "Appear");
}

TEST_F(ModelCell, TheAppearanceEffectsFollowTheModelFamilyAndNeverPileUp)
{
    struct Case
    {
        const char* resource;
        std::size_t effects;
    };
    for (const Case c : {Case{"JingLing", 7}, Case{"RenZu", 3}, Case{"MoRenZhanShi", 3}, Case{"YaoZu", 2},
                         Case{"BanShen", 3}, Case{"BingXueZu", 1}, Case{"ManZu", 1}, Case{"MoZu", 1},
                         Case{"renzu", 0}, Case{"Models/Ash", 0}})
    {
        // The family is matched by its exact name: "renzu" in lower case has no effects, and
        // neither has a path such as "Models/Ash".
        EXPECT_EQ(ILCharacterView::EffectsOf(c.resource).size(), c.effects) << c.resource;
    }
    const auto renzu = ILCharacterView::EffectsOf("RenZu");
    EXPECT_EQ(renzu[0].name, "Effect_Lead_RenZu_Debut");
    EXPECT_FALSE(renzu[0].follow);
    EXPECT_TRUE(renzu[0].enhance);
    EXPECT_TRUE(renzu[1].follow);
    EXPECT_FALSE(renzu[1].enhance);

    // Works on a copy, so the changed id and resource do not reach the sample table. The new id
    // makes it another hero, and the resource selects the RenZu effects.
    ILCharacterCfg row = *ILCfgMgr::GetILCharacterCfg(kAsh);
    row.ID = 77;
    row.Resource = "RenZu";
    cell.SetCharacter(&row);
    cell.Appear();
    cell.PlayApperPFX();
    // If the second round were added to the first, the list would hold 6 entries.
    ASSERT_EQ(cell.pfxs.size(), 3u) << "one set";
    EXPECT_EQ(cell.pfxs[0]->Name(), "Effect_Lead_RenZu_Debut");
    EXPECT_FLOAT_EQ(cell.pfxs[0]->GetTransform().LocalPosition().y, 0.01f) << "lifted";

    cell.SetCharacter(kBram);
    EXPECT_TRUE(cell.pfxs.empty()) << "the old hero's effects went with him";
    cell.RecycleCharacter();
    EXPECT_EQ(cell.GetCharacterTransform(), nullptr);
    EXPECT_EQ(cell.modelID, 0);
    // The slot is already empty here, so a repeated recycle must be harmless and leave no row
    // behind.
    cell.RecycleCharacter();
    EXPECT_EQ(cell.cfg, nullptr);
}

TEST_F(ModelCell, AnExtraDiscSkillGivesTwoDiscs)
{
    ILCharacterCfg row = *ILCfgMgr::GetILCharacterCfg(kAsh);
    EXPECT_EQ(ILCharacterView::DiscCountOf(row), 1);
    // This list gives one disc more than the row's own: 1 + 1 = 2.
    row.skill = std::vector<std::int32_t>{101, 100902};
    EXPECT_EQ(ILCharacterView::DiscCountOf(row), 2);
    // The skill list is optional, and a row without one still has its single basic disc.
    row.skill.reset();
    EXPECT_EQ(ILCharacterView::DiscCountOf(row), 1);
}

}  // namespace
}  // namespace dm::tests
