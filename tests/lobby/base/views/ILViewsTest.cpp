/*
 * Drives two lobby views that fill a place on a panel: a skill icon with its coloured ring, and a
 * monster model in a slot. Each fixture builds the nodes by hand, hands them to Init and calls
 * Cleanup while the scene still exists. The skill tests read sprite names back from the images.
 * The monster tests compare object pointers and count active children, because a replaced model
 * goes into a pool and comes out again as the same object. Captured logs show that a bad id is
 * reported once and not on each call.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "core/pools/SceneWorld.h"

#include "lobby/base/views/ILMonsterModelView.h"
#include "lobby/base/views/ILSkillView.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/MonsterTemplates.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <gtest/gtest.h>

namespace dm::tests
{
namespace
{

using dm::engine::scene::GameObject;
using Quillmere::UI::ILModelPicture;
using Quillmere::UI::ILMonsterModelView;
using Quillmere::UI::ILSkillView;

// Counts log entries whose text contains the given name; an entry counts once, however often the
// name occurs in it.
std::size_t Told(const LogCapture& logs, std::string_view who)
{
    std::size_t n = 0;
    for (const auto& entry : logs.Entries())
    {
        n += entry.text.find(who) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Creates the node under parent, or at the root when parent is null. Because it returns the node,
// calls can be nested to build a path such as iconmask/icon.
GameObject& Node(GameObject* parent, const std::string& name)
{
    auto& go = Quillmere::Core::SceneWorld::Get().CreateGameObject(
        {.name = name, .parent = parent != nullptr ? &parent->GetTransform() : nullptr});
    go.AddComponent<dm::engine::ui::RectTransform>();
    return go;
}

class SkillIcon : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::UI::ILPowerupSystem::Instance()->Init();
        cell = &Node(nullptr, "cell");
        // The node names matter: Init gets only the cell, so the view has to find "iconf" and
        // "iconmask/icon" below it by itself.
        ring = &Node(cell, "iconf").AddComponent<dm::engine::ui::Image>();
        picture = &Node(&Node(cell, "iconmask"), "icon").AddComponent<dm::engine::ui::Image>();
        view.Init(cell->GetTransform());
    }
    void TearDown() override
    {
        // The view is cleaned up first, while the powerup system it was set up after is still
        // there.
        view.Cleanup();
        Quillmere::UI::ILPowerupSystem::Release();
    }
    // An image without a sprite and an image on an inactive node both give "", so either way of
    // showing nothing passes as empty. Only the node's own active flag is looked at, not that of
    // its parents.
    static std::string SpriteOf(const dm::engine::ui::Image& image)
    {
        return image.sprite != nullptr && image.GetGameObject().ActiveSelf() ? image.sprite->name : "";
    }

    LogCapture logs;
    LobbyHarness h;
    GameObject* cell = nullptr;
    dm::engine::ui::Image* ring = nullptr;
    dm::engine::ui::Image* picture = nullptr;
    ILSkillView view;
};

TEST_F(SkillIcon, ShowsTheSeriesIconOnTheRingOfItsColourAndAnUnknownPowerupEmpty)
{
    struct Case
    {
        std::int32_t powerup;
        const char* icon;
        const char* ring;
    };
    // 101 is a red series, 301 blue, 601 green; 9999 is in no series.
    for (const Case& c : {Case{101, "skill_movefaster", "skill_circle_bg_red"},
                          Case{301, "skill_slimedisc", "skill_circle_bg_blue"},
                          Case{601, "skill_ultimate_potshoot", "skill_circle_bg_green"}, Case{9999, "", ""},
                          Case{102, "skill_movefaster", "skill_circle_bg_red"}})
    {
        // A row that carries nothing but the id lets 9999 reach the view as a powerup without a
        // series. A null pointer would take the quiet path for no skill instead.
        ILPowerupCfg unknown;
        unknown.ID = c.powerup;
        const ILPowerupCfg* row = ILCfgMgr::GetILPowerupCfg(c.powerup);
        view.SetSkill(row != nullptr ? row : &unknown);
        // The last case, 102, comes after the empty 9999, so it also shows that both images return
        // once a known powerup is set.
        EXPECT_EQ(SpriteOf(*picture), c.icon) << c.powerup;
        EXPECT_EQ(SpriteOf(*ring), c.ring) << c.powerup;
    }
    view.SetSkill(nullptr);
    EXPECT_EQ(SpriteOf(*picture), "");
    EXPECT_EQ(Told(logs, "ILSkillView"), 1u) << "a bad id is told once; none is just empty";
    // None (0) and any colour beyond the three get the green ring.
    EXPECT_EQ(ILSkillView::RingOf(0), "skill_circle_bg_green");
    EXPECT_EQ(ILSkillView::RingOf(7), "skill_circle_bg_green");
}

TEST_F(SkillIcon, APanelWithoutTheImagesIsLeftAlone)
{
    // Init finds neither image under this node, so both SetSkill calls have to cope with empty
    // references.
    ILSkillView bare;
    GameObject& empty = Node(nullptr, "empty");
    bare.Init(empty.GetTransform());
    bare.SetSkill(ILCfgMgr::GetILPowerupCfg(101));
    bare.SetSkill(nullptr);
    EXPECT_EQ(bare.icon.Get(), nullptr);
}

class MonsterModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        slot = &Node(nullptr, "RoleSlot");
        view.Init(slot);
    }
    void TearDown() override { view.Cleanup(); }
    // Only active children count, so a hidden model that still hangs under the slot is left out.
    std::size_t Shown() const
    {
        std::size_t shown = 0;
        for (const auto* child : slot->GetTransform().Children())
        {
            shown += child->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    LogCapture logs;
    LobbyHarness h;
    // Built from the harness, so it must stay declared after h: members are constructed in the
    // order of their declaration.
    MonsterTemplates models{h};
    GameObject* slot = nullptr;
    ILMonsterModelView view;
};

TEST_F(MonsterModel, TheSameMonsterSpawnsOnceAnotherSwapsThroughThePoolAndNoneEmptiesTheSlot)
{
    view.RecycleModel();
    EXPECT_EQ(view.ModelID(), 0) << "nothing shown: only the id resets";

    view.SetModel(1);
    GameObject* slime = view.GetModelTransf();
    ASSERT_NE(slime, nullptr);
    EXPECT_EQ(ILMonsterModelView::SpriteOf("Models/Slime"), "slime") << "the picture its body draws";
    EXPECT_FLOAT_EQ(slime->GetTransform().LocalScale().y, 1.0f);
    view.SetModel(1);
    // The same pointer proves that the second SetModel(1) kept the model and did not spawn it
    // anew.
    EXPECT_EQ(view.GetModelTransf(), slime);
    EXPECT_EQ(slot->GetTransform().ChildCount(), 1u) << "one model only";

    view.SetModel(2);
    EXPECT_EQ(view.ModelID(), 2);
    EXPECT_NE(view.GetModelTransf(), slime);
    EXPECT_EQ(ILModelPicture::Pooled("slime"), 1u) << "the slime waits in the pool";
    EXPECT_EQ(Shown(), 1u);
    view.SetModel(1);
    EXPECT_EQ(view.GetModelTransf(), slime) << "taken back from the pool";

    // No row, or a template that is not there: an empty slot, told once.
    view.SetModel(4242);
    view.SetModel(4242);
    EXPECT_EQ(view.ModelID(), 0);
    EXPECT_EQ(view.GetModelTransf(), nullptr);
    EXPECT_EQ(Shown(), 0u);
    ILMonsterCfg ghost;
    ghost.ID = 99;
    ghost.resource = "Models/Ghost";  // no such template
    view.SetModel(&ghost);
    view.SetModel(&ghost);
    EXPECT_EQ(view.GetModelTransf(), nullptr);
    // One entry for the missing row 4242 and one for the missing template of monster 99, although
    // each was set twice.
    EXPECT_EQ(Told(logs, "ILMonsterModelView"), 2u);
}

TEST_F(MonsterModel, APictureWhoseSpriteNoAtlasHoldsIsNotShownUnlessAFallbackHasIt)
{
    ILModelPicture picture;
    EXPECT_FALSE(picture.Show(slot, "no_such_sprite", 1.0f)) << "no plain white box";
    EXPECT_EQ(picture.Get(), nullptr);
    EXPECT_EQ(Shown(), 0u);
    const auto slime = h.Sprites().FindAnywhere("slime");
    ASSERT_NE(slime, nullptr);
    // The callback supplies a sprite when the name is in no atlas, so the picture appears with the
    // slime sprite after all.
    EXPECT_TRUE(picture.Show(slot, "also_missing", 1.0f, [&] { return slime; }));
    EXPECT_EQ(Shown(), 1u);
    // This picture is local to the test, and the view's Cleanup in TearDown does not deal with it.
    picture.Hide();
}

TEST_F(MonsterModel, SomeMonstersHaveTheirOwnSizeAndADragTurnsTheModel)
{
    // Monsters 46 and 31 have sizes of their own; 7 has none and falls back to 1.
    EXPECT_FLOAT_EQ(view.ScaleOf(46), 0.65f);
    EXPECT_FLOAT_EQ(view.ScaleOf(31), 1.5f);
    EXPECT_FLOAT_EQ(view.ScaleOf(7), 1.0f);
    // Set before SetModel, so that the model of monster 3 spawns at this size.
    view.modelscale[3] = 0.65f;
    view.SetModel(3);
    ASSERT_NE(view.GetModelTransf(), nullptr);
    auto& t = view.GetModelTransf()->GetTransform();
    EXPECT_FLOAT_EQ(t.LocalScale().y, 0.65f);
    view.Drag(-120.0f);  // 60 degrees
    // The turn narrows the width by the cosine of the angle, on top of the model's size: 0.65 *
    // cos 60 = 0.65 * 0.5 = 0.325.
    EXPECT_NEAR(t.LocalScale().x, 0.325f, 1e-4f);
    view.SetModel(1);
    EXPECT_FLOAT_EQ(view.GetModelTransf()->GetTransform().LocalScale().x, 1.0f) << "a new model faces front";
}

}  // namespace
}  // namespace dm::tests
