/*
 * Builds entities on a test bench and checks the views they create: the model a disc loads for its
 * equipment, the disc's spin, and the placing of a projectile's model. The disc fixture fills the
 * equipment table first and initialises the disc second, so Setup finds a row for ID 1. Results
 * are read from the view's fields, the model's transform and the animator; nothing is drawn.
 */
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "battle/player/SimpleDisc.h"
#include "battle/view/entity/ProjectileAppear.h"
#include "battle/view/model/ProjectileModel.h"

#include "tests/battle/view/support/ViewFixture.h"
#include "tests/tables/support/TablePeers.h"

#include <gtest/gtest.h>

namespace battle_view_test
{
namespace
{

using GamePlay::DiscAppear;
using Movement = GamePlay::ProjectileEnum::Movement;

// The equipment rows the disc views read: disc 1 draws the test art's disc.
void LoadEquipment()
{
    CfgMgrTestPeer::Clear();
    dm::tables::TableDraft discs{"Equipment", {{"ID", 1}, {"resource", 3}}, 0, {}};
    discs.rows = {{std::int32_t{1}, std::string("Models/Disc")}};
    std::vector<std::uint8_t> blob;
    // ASSERT_TRUE returns from the function it stands in and needs that function to return void,
    // so these checks could not stand in the fixture's constructor.
    ASSERT_TRUE(dm::tables::BlobWriter::Write({discs}, blob).ok());
    ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
}

class DiscViewTest : public ::testing::Test
{
protected:
    DiscViewTest()
    {
        LoadEquipment();
        disc.appearPath = "DiscAppear";
        disc.Init();
    }
    ~DiscViewTest() override { disc.Dispose(); }

    DiscAppear& View() { return *disc.Appearance<DiscAppear>(); }
    float Spin() { return View().discAnimator->GetFloat("SpinSpeed"); }

    // Declared before the disc, so the bench is built first and destroyed last; the disc's Init
    // and Dispose both run while it exists.
    ViewBench bench;
    GamePlay::SimpleDisc disc;
};

TEST_F(DiscViewTest, LoadsTheModelOfItsEquipmentOnceAndKeepsItForAnUnknownOne)
{
    View().Setup(1);
    ASSERT_NE(View().model, nullptr);
    auto* model = View().modelTransf.Get();
    EXPECT_EQ(View().equipmentID, 1);
    // The model hangs under the spinning node, placed for the flight with its trail showing.
    EXPECT_EQ(model->GetTransform().Parent(), &View().discAnimator->GetTransform());
    auto* trail = model->GetTransform().Find("Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(model->GetTransform().LocalPosition().z, -0.2f);
    View().Setup(1);
    EXPECT_EQ(View().modelTransf.Get(), model);
    // No row has ID 99: the table pointer becomes null while the model and equipmentID stay those
    // of disc 1.
    View().Setup(99);
    EXPECT_EQ(View().modelTransf.Get(), model);
    EXPECT_EQ(View().equipmentID, 1);
    EXPECT_EQ(View().table, nullptr);
}

TEST_F(DiscViewTest, SpinsWithItsMovementAndItsShareOfTheSpeedLimit)
{
    struct Case
    {
        Movement movement;
        double speed;
        float spin;
    };
    disc.speedLimit = Fixed::FromInt(20);
    // Throwing at 20 and Returning at 5 both expect 1.5. The Free rows fit 0.75 + 1.5 × the share
    // of the limit: 10 of 20 gives 0.75 + 0.75 = 1.5. The Dropped rows fit 0.75 × the share.
    const Case cases[] = {
        {Movement::Throwing, 20.0, 1.5f}, {Movement::Returning, 5.0, 1.5f}, {Movement::Free, 20.0, 2.25f},
        {Movement::Free, 10.0, 1.5f},     {Movement::Dropped, 20.0, 0.75f}, {Movement::Dropped, 0.0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.movement));
        disc.movement(c.movement);
        disc.velocity = {Fixed::FromDouble(c.speed), Fixed::Zero()};
        View().SpinSpeed();
        EXPECT_NEAR(Spin(), c.spin, 1e-4f);
    }
}

TEST(AbilityProjectileView, NormalisesItsModelToUnitScaleAtItsOrigin)
{
    ViewBench bench;
    WalkingEntity shot;
    shot.appearPath = "ProjectileAppear";
    shot.Init();
    auto& view = *shot.Appearance<GamePlay::AbilityProjectileAppear>();
    view.LoadModel("Glob", true);
    ASSERT_NE(view.model, nullptr);
    const auto& t = view.model->GetTransform();
    EXPECT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_TRUE(view.model->IsVisible());
    shot.Dispose();
}

}  // namespace
}  // namespace battle_view_test
