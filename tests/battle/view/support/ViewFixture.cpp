/*
 * Supplies view tests with a battle view that needs no art files: a generated texture, an atlas,
 * object templates, animator controllers and materials all come from the tables and JSON below.
 * TestArtSource gathers these pieces, TestArt builds them into view art, and ViewBench installs
 * that art in a battle context of its own. The JSON refers to sprites, controllers, materials and
 * child objects by name, so a rename has to be made on both sides. Tests then advance the views
 * with ViewBench::Frame, which keeps a running clock.
 */
#include "tests/battle/view/support/ViewFixture.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include "battle/view/scene/BattleViewInstall.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace battle_view_test
{

using dm::engine::render::Material;
using dm::engine::render::SpriteAtlas;
using dm::engine::render::Texture;
using nlohmann::json;

namespace
{

// Sprites of 4 x 4 pixels on a 16 x 16 picture, each a colour of its own.
const std::vector<std::pair<std::string, std::array<int, 4>>> kSprites = {
    {"hero", {0, 0, 4, 4}},  {"hero_dead", {4, 0, 4, 4}}, {"disc", {8, 0, 4, 4}},   {"hat", {12, 0, 4, 4}},
    {"slime", {0, 4, 4, 4}}, {"ring", {4, 4, 4, 4}},      {"shadow", {8, 4, 4, 4}}, {"marker", {12, 4, 4, 4}},
    {"ice", {0, 8, 4, 4}},   {"fire", {4, 8, 4, 4}},      {"bar", {8, 8, 4, 4}},    {"glob", {12, 8, 4, 4}},
};

// Templates keyed by prefab name. TestArtSource turns a key into a path, so Appearance becomes
// Assets/HotfixRes/Prefab/Appearance.prefab. Children without components, such as MoveFasterPFX,
// are bare named nodes: enough to be found by name, with nothing to draw.
const char* kViews = R"({
 "Appearance": {"name": "Appearance", "children": [
   {"name": "Shadow", "components": [{"type": "SpriteRenderer", "sprite": "shadow"}]},
   {"name": "Foot", "components": [{"type": "SpriteRenderer", "sprite": "ring"}]},
   {"name": "Shield", "components": [{"type": "SpriteRenderer", "sprite": "ring"},
                                     {"type": "Animator", "controller": "Shield"}]},
   {"name": "OutOfBoundsArrow", "components": [{"type": "SpriteRenderer", "sprite": "marker"}]},
   {"name": "ReviveTime", "children": [{"name": "Bar", "components": [{"type": "SpriteRenderer", "sprite": "bar"}]}]},
   {"name": "SlimeTime", "children": [{"name": "Bar", "components": [{"type": "SpriteRenderer", "sprite": "bar"}]}]},
   {"name": "MoveFasterPFX"}, {"name": "DiscDropPFX"},
   {"name": "LocalMarker", "components": [{"type": "SpriteRenderer", "sprite": "marker"}]},
   {"name": "SkullPFX", "components": [{"type": "ParticleSystem", "duration": 1, "loop": false},
                                       {"type": "ParticleEmitter", "count": 0, "lifetime": 1}]},
   {"name": "ActorPFX"}]},
 "ActorCommonAppear": {"name": "ActorCommonAppear", "children": [{"name": "Shadow"}, {"name": "ActorPFX"},
   {"name": "SlimeTime", "children": [{"name": "Bar", "components": [{"type": "SpriteRenderer", "sprite": "bar"}]}]}]},
 "MonsterAppear": {"name": "MonsterAppear", "children": [{"name": "Shadow"}, {"name": "ActorPFX"}]},
 "DiscAppear": {"name": "DiscAppear", "children": [
   {"name": "DiscAnimator", "components": [{"type": "Animator", "controller": "Disc"}]}]},
 "PlayerDiscAppear": {"name": "PlayerDiscAppear", "children": [
   {"name": "DiscAnimator", "components": [{"type": "Animator", "controller": "Disc"}]},
   {"name": "WeaponGlow"}, {"name": "BlinkPFX"}]},
 "ProjectileAppear": {"name": "ProjectileAppear"},
 "CommonAppear": {"name": "CommonAppear"}
})";

// Model templates, registered under the same path scheme as kViews. Hero is the full case, with
// hand and weapon joints, two renderers and a separate sprite for the Dead state; only its Body
// lists a transparent material, its Cape does not. HeroBareHands is the sparse case, with hand
// joints but no weapon joints, HUD joint or material list. Each renderer entry names a child in
// the same template.
const char* kModels = R"({
 "Hero": {"name": "Hero", "components": [
   {"type": "CharacterHuman", "characterType": 1, "animControllerGameplay": "Hero", "animControllerUI": "HeroUI",
    "hudJoint": "Body/Joint_Hud",
    "rendererMaterial": [{"renderer": "Body", "normal": ["Lit"], "transparent": ["Ghost"]},
                         {"renderer": "Cape", "normal": ["Lit"]}]},
   {"type": "Animator", "controller": "Hero"}, {"type": "AnimatorFootsteps"}],
  "children": [
   {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "hero", "materials": ["Lit"]},
                                   {"type": "StateSprite", "sprites": {"Dead": "hero_dead"}}],
    "children": [
     {"name": "Joint_Pelvis"}, {"name": "Joint_Neck"}, {"name": "Joint_Head"},
     {"name": "Arms", "children": [
       {"name": "Joint_LeftHand", "children": [{"name": "Joint_Left_Dummy_weapon"}]},
       {"name": "Joint_RightHand", "children": [{"name": "Joint_Dummy_weapon"}]}]},
     {"name": "Joint_Hud", "position": [0, 0, -1.5]}]},
   {"name": "Cape", "components": [{"type": "SpriteRenderer", "sprite": "hero", "materials": ["Lit"]}]},
   {"name": "Shadow", "components": [{"type": "Animation", "clips": [{"name": "Spawn", "length": 0.5, "loop": false},
                                                                     {"name": "Idle", "length": 1}]}]}]},
 "HeroBareHands": {"name": "HeroBareHands", "components": [
   {"type": "Character", "animControllerGameplay": "Hero"}, {"type": "Animator", "controller": "Hero"}],
  "children": [{"name": "Joint_LeftHand"}, {"name": "Joint_RightHand"}, {"name": "Joint_Pelvis"}]},
 "Slime": {"name": "Slime", "components": [
   {"type": "MonsterModel", "hudJoint": "Joint_Hud",
    "rendererMaterial": [{"renderer": "Body", "normal": ["Hit1"], "transparent": ["Ghost"]}]},
   {"type": "Animator", "controller": "Monster"}],
  "children": [{"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "slime", "materials": ["Hit1"]}]},
               {"name": "Joint_Hud", "position": [0, 0, -1]}]},
 "Disc": {"name": "Disc", "components": [
   {"type": "DiscModel", "hand_left_offset": [-0.1, 0, 0], "hand_right_offset": [0.1, 0, 0], "throw_offset": [0, 0, -0.2],
    "throw_quaternion": [0, 0, 45], "throwEffect": "Trail"}],
  "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "sprite": "disc"}]}, {"name": "Trail"}]},
 "HatCrown": {"name": "HatCrown", "components": [{"type": "SpriteRenderer", "sprite": "hat"}]},
 "HatDebrisCrown": {"name": "HatDebrisCrown", "components": [{"type": "SpriteRenderer", "sprite": "hat"},
                                                            {"type": "FlyingHat"}]},
 "ActorFrozenBlock": {"name": "ActorFrozenBlock", "components": [{"type": "SpriteRenderer", "sprite": "ice"},
                                                                {"type": "Animator", "controller": "IceBlock"}]},
 "ActorFrozenPFX": {"name": "ActorFrozenPFX"},
 "Effect_Boss_HuoYanLingZhu_buff": {"name": "Effect_Boss_HuoYanLingZhu_buff", "components": [{"type": "SpriteRenderer", "sprite": "fire"}]},
 "DiscDropped": {"name": "DiscDropped"},
 "Glob": {"name": "Glob", "components": [{"type": "ProjectileModel"}],
          "children": [{"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "glob"}]}]}
})";

// Animator controllers, of which only Hero has transitions. The one to Dead names no source state,
// unlike the others. MoveSpeed above 0.5 leads from Idle to Run and below 0.5 back again, so
// exactly 0.5 meets neither condition. Throw returns to Idle through its exit time, without a
// trigger. Parameters such as IsFrozen drive no transition here and are only declared. Counter
// declares MoveSpeed as an int where Hero and Monster use a float, which gives tests a type
// mismatch under a familiar name.
const char* kControllers = R"({
 "Hero": {"name": "Hero", "parameters": [{"name": "MoveSpeed", "type": "float"}, {"name": "AttackSpeed", "type": "float"},
   {"name": "IsFrozen", "type": "bool"}, {"name": "IsStunned", "type": "bool"}, {"name": "Idle", "type": "trigger"},
   {"name": "Die", "type": "trigger"}, {"name": "ThrowRight", "type": "trigger"}, {"name": "ChipOut", "type": "trigger"},
   {"name": "Appear", "type": "trigger"}],
   "clips": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 0.6, "events": [{"time": 0.3, "function": "Footstep"}]},
             {"name": "Throw", "length": 0.3, "loop": false}, {"name": "Die", "length": 0.8, "loop": false}],
   "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}, {"name": "Throw", "clip": "Throw"},
              {"name": "Dead", "clip": "Die"}],
   "transitions": [{"to": "Dead", "conditions": [{"trigger": "Die"}]},
                   {"from": "Dead", "to": "Idle", "conditions": [{"trigger": "Idle"}]},
                   {"from": "Idle", "to": "Throw", "conditions": [{"trigger": "ThrowRight"}]},
                   {"from": "Throw", "to": "Idle", "exitTime": 1},
                   {"from": "Idle", "to": "Run", "conditions": [{"parameter": "MoveSpeed", "greater": 0.5}]},
                   {"from": "Run", "to": "Idle", "conditions": [{"parameter": "MoveSpeed", "less": 0.5}]}]},
 "HeroUI": {"name": "HeroUI", "parameters": [{"name": "Idle", "type": "trigger"}], "clips": [{"name": "Pose", "length": 2}],
            "states": [{"name": "Pose", "clip": "Pose"}]},
 "Monster": {"name": "Monster", "parameters": [{"name": "MoveSpeed", "type": "float"}, {"name": "Die", "type": "trigger"},
   {"name": "Underground", "type": "trigger"}, {"name": "Spawn", "type": "trigger"}, {"name": "Level", "type": "int"}],
   "clips": [{"name": "Idle", "length": 1}], "states": [{"name": "Idle", "clip": "Idle"}]},
 "Counter": {"name": "Counter", "parameters": [{"name": "MoveSpeed", "type": "int"}], "states": [{"name": "Still"}]},
 "Disc": {"name": "Disc", "parameters": [{"name": "SpinSpeed", "type": "float"}, {"name": "IsFloating", "type": "bool"}],
          "states": [{"name": "Spin"}]},
 "Shield": {"name": "Shield", "parameters": [{"name": "IsOn", "type": "bool"}], "states": [{"name": "On"}]},
 "IceBlock": {"name": "IceBlock", "parameters": [{"name": "Init", "type": "trigger"}, {"name": "Jiggle", "type": "trigger"},
              {"name": "IsOn", "type": "bool"}], "states": [{"name": "Still"}]}
})";

// Each listed float is set to 0 so that the material has an entry for it; an empty list leaves the
// material without any set here.
std::shared_ptr<Material> MaterialOf(const char* shader, std::initializer_list<const char*> floats)
{
    auto m = std::make_shared<Material>(shader, shader);
    for (const char* f : floats)
    {
        m->SetFloat(f, 0.0f);
    }
    return m;
}

}  // namespace

// Counts entries, not occurrences: an entry that holds the fragment twice still adds one. An empty
// fragment matches every entry.
std::size_t LinesWith(const dm::tests::LogCapture& log, std::string_view fragment)
{
    std::size_t n = 0;
    for (const auto& e : log.Entries())
    {
        n += e.text.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Extra templates are stored last and under the same path scheme, so one named Hero replaces the
// built-in Hero instead of standing beside it. Their text must be valid JSON, since json::parse
// throws otherwise. The texture and materials are created anew on each call, so changing them for
// one source does not reach another.
ViewArtSource TestArtSource(const std::map<std::string, std::string>& extraTemplates)
{
    ViewArtSource source;
    auto texture = std::make_shared<Texture>("TestArt", 16, 16);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            // The largest index gives 15 * 16 = 240, so the casts to a byte cannot wrap. Red grows
            // with x and green with y, which makes every pixel unique: the hero sprite starts at
            // red 0, green 0 and glob at red 192, green 128.
            texture->SetPixel(x, y, static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 128,
                              255);
        }
    }
    // At 4 pixels per unit, each 4 x 4 sprite is one unit wide and high.
    json atlas = {{"texture", "TestArt.png"}, {"pixelsPerUnit", 4}, {"sprites", json::array()}};
    for (const auto& [name, rect] : kSprites)
    {
        // The json library reads a brace list of pairs that start with a string as an object,
        // while the four plain numbers of the rect become an array.
        atlas["sprites"].push_back({{"name", name}, {"rect", {rect[0], rect[1], rect[2], rect[3]}}});
    }
    std::string error;
    auto parsed = SpriteAtlas::Parse(atlas.dump(), texture, "TestArt", error);
    EXPECT_TRUE(parsed.has_value()) << error;
    // EXPECT_TRUE does not leave the function, so the result is checked again before it is
    // dereferenced. After a failed parse the source goes on without an atlas.
    if (parsed)
    {
        source.atlases.push_back(std::move(*parsed));
    }
    for (const char* group : {kViews, kModels})
    {
        // The parsed value needs a name because items() only refers to it; a temporary could be
        // destroyed before the loop reads it.
        const json parsedGroup = json::parse(group);
        for (const auto& [name, t] : parsedGroup.items())
        {
            source.templates["Assets/HotfixRes/Prefab/" + name + ".prefab"] = t;
        }
    }
    for (const auto& [name, text] : extraTemplates)
    {
        source.templates["Assets/HotfixRes/Prefab/" + name + ".prefab"] = json::parse(text);
    }
    const json controllers = json::parse(kControllers);
    for (const auto& [name, c] : controllers.items())
    {
        source.controllers[name + ".controller"] = c;
    }
    // The four materials cover each mix of the two hit floats: Lit has only _isHit, Hit1 only
    // _isHit1, Both has the pair and Ghost has neither. The keys carry the .mat suffix, whereas
    // the templates name a material without it.
    source.materials["Lit.mat"] = MaterialOf("Lit", {"_isHit"});
    source.materials["Both.mat"] = MaterialOf("Both", {"_isHit", "_isHit1"});
    source.materials["Hit1.mat"] = MaterialOf("Hit1", {"_isHit1"});
    source.materials["Ghost.mat"] = MaterialOf("Ghost", {});
    return source;
}

// Every build problem becomes a failure of the calling test, so a mistake in an extra template
// shows up where it was written. The art is returned even then, and the test carries on with
// whatever was built.
std::shared_ptr<const GamePlay::ViewArt> TestArt(const std::map<std::string, std::string>& extraTemplates)
{
    std::vector<std::string> problems;
    auto art = GamePlay::BuildBattleArt(TestArtSource(extraTemplates), problems);
    for (const std::string& p : problems)
    {
        ADD_FAILURE() << p;
    }
    return art;
}

// Each test actor owns a Property of its own, so changing one actor's values leaves the others
// alone.
TestActor::TestActor()
{
    property = std::make_unique<GamePlay::Property>();
}

// Runs the base step first, then moves along x alone. At speed 2 and dt 0.5, an entity at x 3 ends
// at x 4 with its y unchanged.
void WalkingEntity::OnSimulate(Fixed dt)
{
    Entity::OnSimulate(dt);
    TS_Position({TS_Position().x + speed * dt, TS_Position().y});
}

// The order matters: the actor context gets its battle services and is set before the views are
// installed. The destructor sets that context to null instead of restoring an earlier one, so
// benches must not be nested.
ViewBench::ViewBench(const std::map<std::string, std::string>& extraTemplates) : context(1), bound(context)
{
    log.SilenceAll();
    actors.services = &battle;
    GamePlay::Actor::SetContext(&actors);
    GamePlay::InstallBattleView(context, TestArt(extraTemplates));
    // The installation has to fill this slot, because the next line dereferences the result. Both
    // pointers are borrowed from the context and owned by it.
    view = context.FindSlot<GamePlay::BattleView>();
    services = &view->Services();
}

// Slots are cleared while the actor context is still set, so anything torn down with them can
// still reach it. The view and services pointers must not be used afterwards.
ViewBench::~ViewBench()
{
    context.ClearSlots();
    GamePlay::Actor::SetContext(nullptr);
}

// Advances the views by one frame without stepping a battle. The clock moves before it is handed
// over, so a first frame of 0.5 seconds reports time 0.5, not 0. Scaled and unscaled times are
// equal, so slow motion does not come from here. The sum is kept as a double, which loses less to
// rounding over many short frames than a float would.
void ViewBench::Frame(float dt)
{
    dm::engine::scene::FrameTime t;
    t.deltaTime = dt;
    t.unscaledDeltaTime = dt;
    now += static_cast<double>(dt);
    t.time = now;
    t.unscaledTime = now;
    t.realtimeSinceStartup = now;
    services->Frame(t);
    services->EndFrame();
}

}  // namespace battle_view_test
