#include "engine/fixmath/FixedVector3.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

#include "battle/view/model/Character.h"
#include "battle/view/model/ModelBase.h"
#include "battle/view/model/MonsterModel.h"
#include "battle/view/model/ProjectileModel.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace battle_view_test
{
namespace
{

using dm::engine::render::Renderer;
using dm::engine::scene::GameObject;
using GamePlay::Character;
using GamePlay::JointDefine;
using GamePlay::ModelBase;
using GamePlay::RendererType;

class ModelTest : public ::testing::Test
{
protected:
    template <class T>
    T& Spawn(std::string_view name)
    {
        GameObject* go = bench.Services().Spawn(name, nullptr, {});
        EXPECT_NE(go, nullptr) << name;
        T* model = go != nullptr ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(model, nullptr) << name;
        return *model;
    }
    static Renderer& RendererOf(ModelBase& m, std::string_view child)
    {
        return *m.GetTransform().Find(child)->GetGameObject().GetComponent<Renderer>();
    }
    static std::string MaterialOf(ModelBase& m, std::string_view child)
    {
        return RendererOf(m, child).SharedMaterials().front()->ShaderName();
    }

    ViewBench bench;
};

TEST_F(ModelTest, VisibilitySwitchesEveryRendererOnlyOnAChange)
{
    auto& m = Spawn<Character>("Hero");
    m.InitModel();
    ASSERT_EQ(m.visibleBits.size(), 2u);
    EXPECT_FALSE(m.IsVisible());
    m.IsVisible(true);
    EXPECT_TRUE(m.IsVisible());
    EXPECT_TRUE(RendererOf(m, "Body").Enabled());
    // A renderer switched by hand is left alone by a repeat.
    RendererOf(m, "Cape").SetEnabled(false);
    m.IsVisible(true);
    EXPECT_FALSE(RendererOf(m, "Cape").Enabled());
    m.IsVisible(false);
    EXPECT_FALSE(RendererOf(m, "Body").Enabled());
}

TEST_F(ModelTest, MaterialSetsSwitchPerRendererAndAMissingListKeepsTheMaterials)
{
    auto& m = Spawn<Character>("Hero");
    m.InitModel();
    // The first Normal is no change at all.
    m.TransformRenderer(RendererType::Normal);
    EXPECT_EQ(MaterialOf(m, "Body"), "Lit");
    m.IsSemiTransparent(true);
    EXPECT_EQ(MaterialOf(m, "Body"), "Ghost");
    EXPECT_EQ(MaterialOf(m, "Cape"), "Lit");
    // No flash shows through the see-through set.
    m.Blink(1.0f);
    EXPECT_FALSE(RendererOf(m, "Body").Materials().front()->HasProperty("_isHit"));
    m.IsSemiTransparent(false);
    EXPECT_EQ(MaterialOf(m, "Body"), "Lit");
    m.Blink(1.0f);
    EXPECT_EQ(RendererOf(m, "Body").Materials().front()->GetFloat("_isHit"), 1.0f);
}

TEST_F(ModelTest, TheFlashTakesIsHitBeforeIsHit1)
{
    const std::map<std::string, std::string> extra = {
        {"TwoFlashes", R"({"name": "TwoFlashes", "components": [{"type": "ModelBase", "rendererMaterial":
          [{"renderer": "A", "normal": ["Both"]}, {"renderer": "B", "normal": ["Hit1"]}]}], "children": [
          {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "glob", "materials": ["Both"]}]},
          {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "glob", "materials": ["Hit1"]}]}]})"}};
    bench.Services().SetArt(TestArt(extra));
    auto& m = Spawn<ModelBase>("TwoFlashes");
    m.InitModel();
    m.Blink(0.5f);
    const auto& both = *RendererOf(m, "A").Materials().front();
    EXPECT_EQ(both.GetFloat("_isHit"), 0.5f);
    EXPECT_EQ(both.GetFloat("_isHit1"), 0.0f);
    EXPECT_EQ(RendererOf(m, "B").Materials().front()->GetFloat("_isHit1"), 0.5f);
}

TEST_F(ModelTest, ParametersAnswerByNameAndTypeAndClipsByName)
{
    auto& m = Spawn<Character>("Hero");
    EXPECT_FALSE(m.HasParam("MoveSpeed", 1));
    m.InitModel();
    EXPECT_TRUE(m.HasParam("MoveSpeed", 1));
    EXPECT_FALSE(m.HasParam("MoveSpeed", 3));
    EXPECT_TRUE(m.HasParam("Die", 9));
    EXPECT_TRUE(m.HasParam("IsFrozen", 4));
    EXPECT_FLOAT_EQ(m.GetAnimClipLengthByName("Throw"), 0.3f);
    EXPECT_EQ(m.GetAnimClipLengthByName("Cartwheel"), 0.0f);
    // An integer "MoveSpeed" is no float parameter.
    m.anim()->SetController(bench.Services().Art().FindController("Counter"));
    m.InitModel();
    EXPECT_FALSE(m.HasParam("MoveSpeed", 1));
    EXPECT_TRUE(m.HasParam("MoveSpeed", 3));
    m.PasueAnim(true);
    EXPECT_EQ(m.anim()->speed, 0.0f);
    m.PasueAnim(false);
    EXPECT_EQ(m.anim()->speed, 1.0f);
}

TEST_F(ModelTest, AHeroFindsItsSevenJointsByNameAndFallsBackToItsHands)
{
    auto& hero = Spawn<Character>("Hero");
    hero.InitCharacter(GamePlay::CharacterMode::Gameplay);
    const struct
    {
        JointDefine joint;
        const char* node;
    } joints[] = {{JointDefine::Hud, "Joint_Hud"},
                  {JointDefine::Hat, "Joint_Head"},
                  {JointDefine::LeftHand, "Joint_LeftHand"},
                  {JointDefine::RightHand, "Joint_RightHand"},
                  {JointDefine::Body, "Joint_Pelvis"},
                  {JointDefine::LeftWeapon, "Joint_Left_Dummy_weapon"},
                  {JointDefine::RightWeapon, "Joint_Dummy_weapon"}};
    for (const auto& j : joints)
    {
        SCOPED_TRACE(j.node);
        EXPECT_EQ(hero.GetJointPoint(j.joint)->GetGameObject().Name(), j.node);
    }
    ASSERT_NE(hero.neckJoint.Get(), nullptr);
    // Origin is the animated root, which the model turns to the arena's frame.
    EXPECT_EQ(hero.GetJointPoint(JointDefine::Origin), &hero.GetTransform());
    EXPECT_NE(hero.animEvents.Get(), nullptr);
    EXPECT_NE(hero.shadow.Get(), nullptr);
    EXPECT_FALSE(hero.shadow->GetGameObject().ActiveSelf());

    auto& bare = Spawn<Character>("HeroBareHands");
    bare.InitCharacter(GamePlay::CharacterMode::Gameplay);
    EXPECT_EQ(bare.GetJointPoint(JointDefine::LeftWeapon)->GetGameObject().Name(), "Joint_LeftHand");
    EXPECT_EQ(bare.GetJointPoint(JointDefine::RightWeapon)->GetGameObject().Name(), "Joint_RightHand");
    // A joint neither assigned nor found gives the base answer.
    EXPECT_EQ(bare.GetJointPoint(JointDefine::Hat), bare.GetJointPoint(JointDefine::Origin));
}

TEST_F(ModelTest, TheLobbyModePlaysItsOwnControllerOnRealTime)
{
    auto& hero = Spawn<Character>("Hero");
    hero.InitCharacter(GamePlay::CharacterMode::UI);
    EXPECT_EQ(hero.anim()->Controller()->Name(), "HeroUI");
    EXPECT_EQ(hero.anim()->updateMode, dm::engine::render::AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(hero.shadow->GetGameObject().ActiveSelf());
    hero.InitCharacter(GamePlay::CharacterMode::Gameplay);
    EXPECT_EQ(hero.anim()->Controller()->Name(), "Hero");
    EXPECT_EQ(hero.anim()->updateMode, dm::engine::render::AnimatorUpdateMode::Normal);
}

TEST_F(ModelTest, TheHandDiscsShowForTheDiscsHeldUnlessSquished)
{
    auto& hero = Spawn<Character>("Hero");
    hero.InitCharacter(GamePlay::CharacterMode::Gameplay);
    // No table row is needed to show the rule: the hand models are placed by hand.
    auto& left = Spawn<GamePlay::DiscModel>("Disc");
    auto& right = Spawn<GamePlay::DiscModel>("Disc");
    hero.leftArmsInstance = &left;
    hero.rightArmsInstance = &right;
    struct Case
    {
        const char* name;
        bool squished;
        int count;
        bool leftShown;
        bool rightShown;
    };
    const Case cases[] = {
        {"two discs", false, 2, true, true},           {"one disc", false, 1, false, true},
        {"three leaves them", false, 3, false, true},  {"none", false, 0, false, false},
        {"two while squished", true, 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        hero.IsSquished(c.squished);
        hero.SetMeleeDiscs(c.count);
        EXPECT_EQ(left.GetGameObject().ActiveSelf(), c.leftShown);
        EXPECT_EQ(right.GetGameObject().ActiveSelf(), c.rightShown);
    }
}

TEST_F(ModelTest, AHatIsWornKnockedOffAsFlyingDebrisAndTakenBack)
{
    TestActor wearer;
    wearer.position({2.0f, 3.0f, 0.0f});
    auto& hero = Spawn<Character>("Hero");
    hero.InitCharacter(GamePlay::CharacterMode::Gameplay);
    hero.m_player = &wearer;
    hero.AddHat(GamePlay::HatType::Crown);
    auto* hat = hero.currentHatInstance.Get();
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->GetTransform().Parent(), hero.GetJointPoint(JointDefine::Hat));
    using dm::engine::fixmath::Fixed;
    hero.LoseCurrentHat({Fixed::One(), Fixed::Zero(), Fixed::Zero()});
    auto* debris = hero.currentHatDebrisInstance.Get();
    ASSERT_NE(debris, nullptr);
    EXPECT_TRUE(debris->Airborne());
    EXPECT_FALSE(hat->ActiveSelf());
    EXPECT_EQ(hero.currentHatInstance.Get(), hat);
    // A knocked-off hat is still the hat: no second one, and the debris is used again.
    hero.AddHat(GamePlay::HatType::Crown);
    EXPECT_EQ(hero.currentHatInstance.Get(), hat);
    hero.LoseCurrentHat({Fixed::Zero(), Fixed::One(), Fixed::Zero()});
    EXPECT_EQ(hero.currentHatDebrisInstance.Get(), debris);
    bench.Frame(0.5f);
    EXPECT_GT(debris->GetTransform().Position().y, 3.5f);
    hero.RemoveCurrentHat();
    EXPECT_EQ(hero.currentHatInstance.Get(), nullptr);
    EXPECT_EQ(hero.currentHatDebrisInstance.Get(), nullptr);
    EXPECT_EQ(bench.Services().IdleCount("HatCrown"), 1u);
    EXPECT_EQ(bench.Services().IdleCount("HatDebrisCrown"), 1u);
}

TEST_F(ModelTest, AppearPlaysTheShadowsSpawnThenIdle)
{
    auto& hero = Spawn<Character>("Hero");
    hero.InitCharacter(GamePlay::CharacterMode::Gameplay);
    hero.SetTrigger("Appear");
    EXPECT_TRUE(hero.shadow->IsPlaying("Spawn"));
    EXPECT_TRUE(hero.anim()->GetTrigger("Appear"));
    hero.shadow->Step(0.6f);
    EXPECT_TRUE(hero.shadow->IsPlaying("Idle"));
    // Without a shadow clip it only sets the trigger.
    auto& bare = Spawn<Character>("HeroBareHands");
    bare.InitCharacter(GamePlay::CharacterMode::Gameplay);
    bare.SetTrigger("Appear");
    EXPECT_EQ(bare.shadow.Get(), nullptr);
}

TEST_F(ModelTest, AMonsterIgnoresParametersItsAnimatorLacks)
{
    auto& m = Spawn<GamePlay::MonsterModel>("Slime");
    m.InitModel();
    m.SetFloat("MoveSpeed", 1.5f);
    m.SetFloat("Level", 3.0f);
    m.SetInteger("Level", 4);
    m.SetTrigger("Jiggle");
    m.SetBool("MoveSpeed", true);
    EXPECT_EQ(m.anim()->GetFloat("MoveSpeed"), 1.5f);
    EXPECT_EQ(m.anim()->GetInteger("Level"), 4);
    EXPECT_EQ(m.GetJointPoint(JointDefine::Hud)->GetGameObject().Name(), "Joint_Hud");
    EXPECT_EQ(m.GetGameObject().Layer(), GamePlay::kViewLayerOutLinePlay);
    m.IsVisible(true);
    m.Reset();
    EXPECT_FALSE(m.IsVisible());
    EXPECT_EQ(m.anim()->GetFloat("MoveSpeed"), 0.0f);
}

TEST_F(ModelTest, ADiscShowsItsThrowEffectOnlyInFlight)
{
    auto& disc = Spawn<GamePlay::DiscModel>("Disc");
    auto* trail = disc.throwEffect.Get();
    ASSERT_NE(trail, nullptr);
    disc.SetTransform(GamePlay::DiscModel::TransformType::Throw, GamePlay::DiscModel::DirectionType::Right);
    EXPECT_TRUE(trail->ActiveSelf());
    EXPECT_NEAR(disc.GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
    disc.SetTransform(GamePlay::DiscModel::TransformType::InHand, GamePlay::DiscModel::DirectionType::Right);
    EXPECT_FALSE(trail->ActiveSelf());
    EXPECT_FLOAT_EQ(disc.GetTransform().LocalPosition().x, 0.1f);
    disc.SetTransform(GamePlay::DiscModel::TransformType::InHand, GamePlay::DiscModel::DirectionType::Left);
    EXPECT_FLOAT_EQ(disc.GetTransform().LocalPosition().x, -0.1f);
}

}  // namespace
}  // namespace battle_view_test
