#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "battle/entity/BattleContext.h"
#include "battle/level/FoliagePatch.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace battle_level_test
{
namespace
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;
using GamePlay::FoliagePatch;

constexpr float kFrame = 1.0f / 30.0f;

// The default 5 x 5 patch at the origin (tufts at x 0..4.5, y 0..4) and one walker beside it.
class Grass : public ::testing::Test
{
protected:
    Grass()
    {
        log.SilenceAll();
        auto made = std::make_unique<FoliagePatch>();
        made->SetActivePoints(std::vector<bool>(25, true));
        patch = &static_cast<FoliagePatch&>(world.CreateGameObject().Attach(std::move(made)));
        walker = &world.CreateGameObject().GetTransform();
    }

    /// Walks the walker through `path` (one point a frame), handing it over every frame as the
    /// drawn battle does.
    void Walk(const std::vector<Vector3>& path)
    {
        for (const Vector3& at : path)
        {
            walker->SetPosition(at);
            Transform* influencers[] = {walker};
            patch->SetInfluencers(influencers);
            patch->UpdatePatch(kFrame);
        }
    }

    static std::vector<Vector3> Line(Vector3 from, Vector3 to, int frames)
    {
        std::vector<Vector3> out;
        for (int i = 0; i <= frames; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            out.push_back(from + (to - from) * t);
        }
        return out;
    }

    const FoliagePatch::FoliageCell& Cell(int x, int y) const
    {
        return patch->cells[static_cast<std::size_t>(x * patch->yTileCount + y)];
    }

    bool AllClear() const
    {
        for (const auto& c : patch->colors32)
        {
            if (c.r != 0.0f || c.g != 0.0f || c.b != 0.0f || c.a != 0.0f)
            {
                return false;
            }
        }
        return true;
    }

    GamePlay::BattleContext context;
    GamePlay::BattleContextScope scope{context};
    dm::tests::LogCapture log;
    dm::engine::scene::World world;
    FoliagePatch* patch = nullptr;
    Transform* walker = nullptr;
};

TEST_F(Grass, AnOddRowShiftsTheWholeTuftsTextureAndAnEvenRowNone)
{
    const float tile = 1.0f / static_cast<float>(patch->yTextureTiles);
    for (int y = 0; y < 2; ++y)
    {
        const auto& cell = Cell(2, y);
        ASSERT_EQ(cell.vertIndices.size(), patch->tuft.uv.size());
        // Every vertex of one tuft moves by the same amount, so its picture is not sheared.
        const float first = patch->uvs[static_cast<std::size_t>(cell.vertIndices[0])].y - patch->tuft.uv[0].y;
        for (std::size_t k = 0; k < cell.vertIndices.size(); ++k)
        {
            const float shift =
                patch->uvs[static_cast<std::size_t>(cell.vertIndices[k])].y - patch->tuft.uv[k].y;
            EXPECT_NEAR(shift, first, 1e-5f) << "row " << y << " vertex " << k;
        }
        // What is left after the row's tile and the random pair of tiles is the odd row's offset.
        const float rest = std::fmod(first / tile - static_cast<float>(y), 2.0f);
        EXPECT_NEAR(rest, y == 1 ? patch->vOffset : 0.0f, 1e-4f) << "row " << y;
    }
}

struct WalkCase
{
    const char* name;
    std::function<std::vector<Vector3>()> path;
    bool bends;
};

TEST_F(Grass, OnlyASourceMovingWithinReachBendsTheTufts)
{
    const WalkCase cases[] = {
        {"walking through the middle",
         [] {
             return Line({-1.0f, 2.0f, 0.0f}, {5.0f, 2.0f, 0.0f}, 45);
         },
         true},
        {"standing still in it",
         [] {
             return std::vector<Vector3>(30, Vector3{2.0f, 2.0f, 0.0f});
         },
         false},
        {"creeping slower than the least speed",
         [] {
             return Line({2.0f, 2.0f, 0.0f}, {2.003f, 2.0f, 0.0f}, 30);
         },
         false},
        {"walking past beyond reach",
         [] {
             return Line({-1.0f, 7.0f, 0.0f}, {5.0f, 7.0f, 0.0f}, 45);
         },
         false},
    };
    for (const WalkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        patch->GeneratePatch();
        Transform* none[] = {walker};
        patch->SetInfluencers(std::span<Transform* const>(none, 0));  // a fresh walker: no speed known
        Walk(c.path());
        EXPECT_EQ(patch->bentCells() > 0, c.bends);
        EXPECT_EQ(!AllClear(), c.bends);
    }
}

TEST_F(Grass, WithoutInfluencersTheUpdateChangesNothing)
{
    const auto before = patch->colors32;
    for (int i = 0; i < 10; ++i)
    {
        patch->UpdatePatch(kFrame);
    }
    EXPECT_EQ(patch->bentCells(), 0);
    EXPECT_TRUE(AllClear());
    EXPECT_EQ(patch->colors32.size(), before.size());
}

TEST_F(Grass, ATuftLeansAwayFromTheWalkerAndSpringsBackOnceItHasPassed)
{
    // Along the row y = 2 up to x = 1.5: the tuft at (2, 2) lies ahead, pushed along +x; (0, 4) is out
    // of reach.
    Walk(Line({-1.0f, 2.0f, 0.0f}, {1.5f, 2.0f, 0.0f}, 20));
    const auto& ahead = Cell(2, 2);
    EXPECT_GT(ahead.activation, 0.0f);
    EXPECT_GT(ahead.displaceVector.x, 0.0f);
    EXPECT_NEAR(ahead.displaceVector.y, 0.0f, 1e-3f);
    const auto& colour = patch->colors32[static_cast<std::size_t>(ahead.vertIndices[0])];
    EXPECT_GT(colour.r, 0.5f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(colour.a, ahead.activation);
    EXPECT_FLOAT_EQ(Cell(0, 4).activation, 0.0f);

    // Gone far away: every tuft stands again within 1 / activationDecreaseRate seconds, colours clear.
    const int frames = static_cast<int>(std::ceil(1.0f / patch->activationDecreaseRate / kFrame)) + 1;
    Walk(std::vector<Vector3>(static_cast<std::size_t>(frames), Vector3{30.0f, 30.0f, 0.0f}));
    EXPECT_EQ(patch->bentCells(), 0);
    EXPECT_TRUE(AllClear());
}

TEST_F(Grass, AWalkerWhoseObjectWentIsSkippedAndAMovedPatchBendsWhereItStands)
{
    Walk(Line({-1.0f, 2.0f, 0.0f}, {1.5f, 2.0f, 0.0f}, 10));
    walker->GetGameObject().SetActive(false);
    patch->UpdatePatch(kFrame);               // an inactive source pushes nothing, and nothing breaks
    EXPECT_EQ(patch->bentCells() > 0, true);  // what was bent springs back slowly

    // The patch moves 10 to the right: its tufts follow, so a walk at the old place bends nothing.
    walker->GetGameObject().SetActive(true);
    patch->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    patch->GeneratePatch();
    Walk(Line({-1.0f, 2.0f, 0.0f}, {4.0f, 2.0f, 0.0f}, 30));
    EXPECT_EQ(patch->bentCells(), 0);
    EXPECT_FLOAT_EQ(Cell(2, 2).worldPos.x, 12.0f);
    patch->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});  // moved back between frames
    Walk(Line({-1.0f, 2.0f, 0.0f}, {1.5f, 2.0f, 0.0f}, 20));
    EXPECT_FLOAT_EQ(Cell(2, 2).worldPos.x, 2.0f);
    EXPECT_GT(Cell(2, 2).activation, 0.0f);
}

}  // namespace
}  // namespace battle_level_test
