/*
 * Draws a running battle: it builds the view scene, answers the battle code's requests for
 * effects, HUDs and camera moves, and writes each picture into a draw list. Install makes the
 * camera and the managers, shares them through ViewServices and fills the context's empty
 * presentation slots. After that MakeView gives entities their views, Frame matches HUDs,
 * environment and grass to the current world before it steps the scene, and Draw paints from the
 * arena up to the caption. The presentation objects hold the services and test a manager for null
 * before using it. The destructor empties the slots again and disarms the loop hook.
 */
#include "battle/view/scene/BattleView.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"
#include "core/storage/LocalStorage.h"
#include "core/util/GameOptions.h"

#include "assets/loader/AssetBundle.h"
#include "assets/loader/AssetObjects.h"

#include "battle/ability/BaseRunner.h"
#include "battle/ability/EffectActions.h"
#include "battle/actions/ActionServices.h"
#include "battle/combat/CombatServices.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/Entity.h"
#include "battle/level/FoliagePatch.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/level/LevelServices.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/player/PlayerWorld.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/color/ColorManager.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/decals/Decals.h"
#include "battle/view/effects/Billboard.h"
#include "battle/view/effects/ParticleEffects.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/entity/ActorAppear.h"
#include "battle/view/entity/CommonAppear.h"
#include "battle/view/entity/MonsterAppear.h"
#include "battle/view/entity/PlayerAppear.h"
#include "battle/view/entity/ProjectileAppear.h"
#include "battle/view/explosion/ExplosionApprarance.h"
#include "battle/view/hud/UIGameplayManager.h"
#include "battle/view/indicator/AreaIndicator.h"
#include "battle/view/render/RenderPipeline.h"
#include "battle/view/scene/ArenaPainter.h"
#include "battle/view/scene/BattleText.h"
#include "battle/view/scene/Border.h"
#include "battle/view/scene/ViewComponents.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"
#include "ui/text/UiTerms.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace GamePlay
{

using dm::engine::render::DrawItem;
using dm::engine::render::DrawList;
using dm::engine::render::DrawPass;
using dm::engine::render::Texture;
using dm::engine::render::Vertex;
using dm::engine::scene::Color;
using dm::engine::scene::GameObject;
using dm::engine::scene::Vector3;

namespace
{
// Install looks this name up in the art first and makes a bare object of the same name when the
// template is not there.
constexpr std::string_view kHudTemplate = "UIGameplayManager";
}  // namespace

namespace
{

// The view template each appearPath names, and the view class that binds it.
enum class ViewKind
{
    Hero,
    Monster,
    PlayerDisc,
    Disc,
    Projectile,
    Actor,
    Common,
    Explosion,
};

// One row of the lookup MakeView does: `path` is compared with the key of an entity's appearPath,
// and the first equal row decides both the template to spawn and the class to bind. The two need
// not match one to one: an explosion spawns the CommonAppear template but gets its own class.
struct ViewOf
{
    std::string_view path;
    std::string_view templateName;
    ViewKind kind;
};

// Heroes name their entity template ("Player"); their view template is "Appearance".
constexpr ViewOf kViews[] = {
    {"Player", "Appearance", ViewKind::Hero},
    {"Appearance", "Appearance", ViewKind::Hero},
    {"MonsterAppear", "MonsterAppear", ViewKind::Monster},
    {"PlayerDiscAppear", "PlayerDiscAppear", ViewKind::PlayerDisc},
    {"DiscAppear", "DiscAppear", ViewKind::Disc},
    {"ProjectileAppear", "ProjectileAppear", ViewKind::Projectile},
    {"ActorCommonAppear", "ActorCommonAppear", ViewKind::Actor},
    {"CommonAppear", "CommonAppear", ViewKind::Common},
    {"ExplosionApprarance", "CommonAppear", ViewKind::Explosion},
};

// Head bars and numbers over the fighters, in the screen's pass under the caption.
constexpr int kBarOrder = -10;
// The head bars: every part of one bar at one order, drawn in turn, so a bar covers the ones before it
// whole; what pops up over a bar (an alert, a pick-up, the local marker) goes above all of them.
constexpr int kHudOrder = kBarOrder;
// The orders build one ladder: bars at -10, pop-ups and damage numbers at -7, the boss's bar at -6
// and -5, the victory flash at -3, wipes at -2, then the caption at 0 and 1. A new layer has to
// find its place among these.
constexpr int kPopOrder = kBarOrder + 3;

// The HUDs in the order they came, the local hero's last: its bar is drawn over every other.
std::vector<std::pair<const Entity*, UIHud*>> HudsLocalLast(const UIGameplayManager& huds)
{
    // A copy of the list is reordered, so the manager's own order stays as it is. The partition
    // has to be the stable one: bars share a single order and cover each other in drawing turn, so
    // an unstable one could swap overlapping bars between frames. Monsters' HUDs fail the cast and
    // stay in the front group.
    auto all = huds.Huds();
    std::stable_partition(all.begin(), all.end(),
                          [](const auto& row)
                          {
                              const auto* player = dynamic_cast<const UIPlayerHUD*>(row.second);
                              return player == nullptr || !player->local;
                          });
    return all;
}

// Reads each bundle named in kArtBundles and sorts its assets by kind into one source. A bundle or
// an asset that fails adds a line to `problems` and is skipped, so the caller gets whatever did
// load. Templates, controllers and materials are keyed by entry name, so a later entry of the same
// kind and name replaces the earlier one; atlases are simply collected.
ViewArtSource ReadBundles(const std::filesystem::path& folder, std::vector<std::string>& problems)
{
    ViewArtSource source;
    for (std::string_view name : kArtBundles)
    {
        std::string error;
        auto bundle = Resvault::AssetBundle::LoadFromFile(folder / name, std::string(name), error);
        if (!bundle)
        {
            problems.push_back("battle art: the bundle " + std::string(name) + " did not load: " + error);
            continue;
        }
        for (const auto& entry : bundle->index().Entries())
        {
            std::string why;
            auto asset = bundle->LoadAsset(entry.name, entry.type, why);
            if (!asset)
            {
                problems.push_back("battle art: " + entry.name + ": " + why);
                continue;
            }
            // The asset's real type decides where it goes, not its entry name. An asset that is
            // none of the four kinds is dropped without a line in `problems`.
            if (auto* atlas = dynamic_cast<Resvault::SpriteAtlasAsset*>(asset.get()))
            {
                source.atlases.push_back(atlas->atlas());
            }
            else if (auto* prefab = dynamic_cast<Resvault::TemplateAsset*>(asset.get()))
            {
                source.templates[entry.name] = prefab->Json();
            }
            else if (auto* controller = dynamic_cast<Resvault::AnimatorControllerAsset*>(asset.get()))
            {
                source.controllers[entry.name] = controller->json();
            }
            else if (auto* material = dynamic_cast<Resvault::MaterialAsset*>(asset.get()))
            {
                source.materials[entry.name] = material->material();
            }
        }
    }
    return source;
}

}  // namespace

// Art.

std::shared_ptr<const ViewArt> BuildBattleArt(ViewArtSource source, std::vector<std::string>& problems)
{
    // The component registration goes in with the source, so the templates can name the view's own
    // components while the art is built.
    return ViewArt::Build(std::move(source), RegisterViewComponents, problems);
}

// Both steps append to the same list, so `problems` holds the bundle failures first and what the
// building finds after them.
std::shared_ptr<const ViewArt> LoadBattleArt(const std::filesystem::path& bundleFolder,
                                             std::vector<std::string>& problems)
{
    return BuildBattleArt(ReadBundles(bundleFolder, problems), problems);
}

// Effects.

namespace
{

// Battle positions arrive as plain float triples; the view scene has a vector type of its own with
// the same axes.
Vector3 ToVector(dm::engine::fixmath::FloatVector3 v)
{
    return {v.x, v.y, v.z};
}

// The transform an effect follows: the entity view's joint, or its root.
dm::engine::scene::Transform* FollowOf(const Entity* entity, JointDefine joint)
{
    // Gives null when there is no entity, no view yet or no object behind the view. Callers read
    // null as "follow nothing" and fall back to a fixed position, so an effect can be asked for
    // before its entity is drawn.
    auto* view = entity != nullptr ? entity->Appearance<Appearance>() : nullptr;
    if (view == nullptr || view->ViewObject() == nullptr)
    {
        return nullptr;
    }
    // A joint the view does not have falls through to the root, so the effect still follows the
    // entity, just from its origin.
    if (joint != JointDefine::Origin)
    {
        if (auto* at = view->GetJoint(joint))
        {
            return at;
        }
    }
    return &view->ViewObject()->GetTransform();
}

// The battle floor is the x-y plane, so a turn on the floor is a turn about z, in degrees.
dm::engine::scene::Quaternion AboutForward(float degrees)
{
    return dm::engine::scene::Quaternion::Euler({0.0f, 0.0f, degrees});
}

}  // namespace

/// What the buffs and powerups show, through the particle manager.
class ViewCombatPresentation final : public ICombatPresentation
{
public:
    explicit ViewCombatPresentation(ViewServices& services) : services_(services) {}

    // Starts an effect and returns a handle that StopPFXAndRecycle and MoveEffect accept, or 0
    // when there is no particle manager. The followed transform wins over `at`: the given position
    // counts only when the entity has no view to follow.
    std::int32_t PlayPFX(PFXType kind, const Entity* entity, JointDefine joint,
                         dm::engine::fixmath::FloatVector3 at, float scale) override
    {
        ParticleManager* particles = services_.particles;
        if (particles == nullptr)
        {
            return 0;
        }
        dm::engine::scene::Transform* follow = FollowOf(entity, joint);
        const Vector3 where = follow != nullptr ? follow->Position() : ToVector(at);
        ParticleEffectBind* effect = particles->PlayPFX(kind, where, follow);
        // The scale multiplies the one the effect already has, so a template authored at 0.5 and
        // asked for at 2 ends at 1. A factor of 1 is skipped because it would change nothing.
        if (effect != nullptr && scale != 1.0f)
        {
            auto& t = effect->GetTransform();
            t.SetLocalScale(t.LocalScale() * scale);
        }
        return Remember(effect);
    }
    std::int32_t SpawnEffect(std::string_view name, const Entity* entity, JointDefine joint) override
    {
        ParticleManager* particles = services_.particles;
        if (particles == nullptr)
        {
            return 0;
        }
        // This request carries no position of its own, so with nothing to follow the effect plays
        // at the scene's origin.
        dm::engine::scene::Transform* follow = FollowOf(entity, joint);
        return Remember(
            particles->PlayNamed(name, follow != nullptr ? follow->Position() : Vector3{}, follow));
    }
    void StopPFXAndRecycle(std::int32_t handle) override
    {
        if (services_.particles != nullptr)
        {
            services_.particles->StopPFXAndRecycle(Resolve(handle));
        }
    }
    void MoveEffect(std::int32_t handle, dm::engine::fixmath::FloatVector3 at) override
    {
        // The position is set in scene coordinates. A handle that no longer resolves is ignored,
        // so combat code may keep moving an effect that has already ended.
        if (ParticleEffectBind* effect = Resolve(handle))
        {
            effect->GetTransform().SetPosition(ToVector(at));
        }
    }

private:
    // Combat handles are 32 bits: the low word of the manager's, which never wraps within a battle.
    static std::int32_t Remember(ParticleEffectBind* effect)
    {
        // The mask keeps the low 31 bits, so the result can never be negative once it is signed.
        // Resolve depends on that: it takes zero and anything below as no effect.
        return static_cast<std::int32_t>(ParticleManager::HandleOf(effect) & 0x7FFF'FFFFu);
    }
    // Widens the handle again for the manager's lookup. That finds the same effect as long as the
    // manager's number fitted into the 31 bits kept by Remember.
    ParticleEffectBind* Resolve(std::int32_t handle) const
    {
        return services_.particles != nullptr && handle > 0
                   ? services_.particles->ByHandle(static_cast<std::uint64_t>(handle))
                   : nullptr;
    }

    // Held by reference, so the services have to outlive this object; the managers inside are read
    // again on each call because they are set and cleared separately.
    ViewServices& services_;
};

/// What the battle helpers ask of the screen that the drawn battle answers itself: the in-world HUDs,
/// the damage numbers and effects. Windows and dialogs belong to the battle HUD; here they open
/// nothing.
class ViewBattlePresentation final : public IBattlePresentation
{
public:
    explicit ViewBattlePresentation(ViewServices& services) : services_(services) {}

    // A drawn battle without its HUD still shows the in-world alerts in the player's language.
    std::string Translate(std::string_view key) override { return Quillmere::UI::UiTerms::Translate(key); }
    IBattleBaseUI* OpenFloorWindow(std::string_view, int) override { return nullptr; }
    void DestroyFloorWindow(std::string_view) override {}
    bool CloseDialog(std::string_view, bool) override { return false; }
    void OpenRookiePeriodTip(Entity&, dm::engine::fixmath::FloatVector2) override {}
    void ShowMessageBox(std::string, std::string, std::function<void(bool)>) override {}
    void ShowAlert(std::string, int) override {}
    void SendEvent(std::string_view) override {}
    // Makes the entity the camera's single target: the old targets go with a time of zero before
    // the new one is added, or the camera would go on weighing them against it. An entity without
    // a view changes nothing, so the camera keeps what it had.
    void FollowWithCamera(Entity& entity) override
    {
        const auto* view = entity.Appearance<Appearance>();
        if (services_.camera != nullptr && view != nullptr)
        {
            services_.camera->RemoveAllCameraTarget(0.0f);
            services_.camera->AddCameraTarget(view->ViewObject(), 1.0f, 0.0f);
        }
    }
    // Takes just this entity off the camera, over the given seconds; other targets stay. Without a
    // view there is no object the camera could know it by.
    void RemoveCameraTarget(Entity& entity, float seconds) override
    {
        const auto* view = entity.Appearance<Appearance>();
        if (services_.camera != nullptr && view != nullptr)
        {
            services_.camera->RemoveCameraTarget(view->ViewObject(), seconds);
        }
    }
    void HideAllBars() override
    {
        if (services_.huds != nullptr)
        {
            services_.huds->HidAllBars();
        }
    }
    IEntityHud* GetHud(Entity& entity) override
    {
        // The HUD is stored under its drawing type, and the battle code wants its own interface.
        // The cast crosses over from one to the other and gives null both for an entity without a
        // HUD and for a HUD that does not offer that interface.
        UIHud* hud = services_.huds != nullptr ? services_.huds->GetHud(entity) : nullptr;
        return dynamic_cast<IEntityHud*>(hud);
    }
    void PlayDamage(std::vector<DamageData> list, Actor& actor) override
    {
        if (services_.huds != nullptr)
        {
            services_.huds->PlayDamage(std::move(list), actor);
        }
    }
    void PlayEffect(int kind, dm::engine::fixmath::FloatVector3 at) override
    {
        if (services_.particles != nullptr)
        {
            services_.particles->PlayPFX(static_cast<PFXType>(kind), ToVector(at));
        }
    }
    // Plays the spark at a free position and then turns and fires it by hand. Without the VFXRico
    // part the effect still shows, turned to the angle, but gets no burst of the given strength.
    void EmitRicochet(dm::engine::fixmath::FloatVector3 at, float angle, float strength) override
    {
        if (services_.particles == nullptr)
        {
            return;
        }
        ParticleEffectBind* spark = services_.particles->PlayNamed("Ricochet", ToVector(at), nullptr);
        if (spark != nullptr)
        {
            // The turn is set before Emit, so the burst leaves from an effect that already faces
            // the ricochet's way.
            spark->GetTransform().SetRotation(AboutForward(angle));
            if (auto* rico = spark->GetGameObject().GetComponent<VFXRico>())
            {
                rico->Emit({1.0f, 1.0f, 1.0f, 1.0f}, strength);
            }
        }
    }

private:
    ViewServices& services_;
};

// Returns the manager's full 64-bit handle, unlike the 31-bit one of the combat side, so the two
// kinds must not be mixed. `position` is passed on even when there is a transform to follow.
EffectHandle BattleViewEffects::PlayPFX(PFXType type, dm::engine::fixmath::FloatVector3 position,
                                        Color colour, const Entity* parent, float rotationDegrees)
{
    ParticleManager* particles = services_.particles;
    if (particles == nullptr)
    {
        return 0;
    }
    dm::engine::scene::Transform* follow = FollowOf(parent, JointDefine::Origin);
    // The hero's code passes the plain colour when it names none: the effect keeps its own colours.
    const Color none{};
    // The default colour is the sign for "no tint", compared exactly in its four channels. A
    // caller therefore cannot ask for that very colour as a tint; it gets the untinted effect
    // instead.
    if (colour.r == none.r && colour.g == none.g && colour.b == none.b && colour.a == none.a)
    {
        return ParticleManager::HandleOf(
            particles->PlayPFX(type, ToVector(position), follow, AboutForward(rotationDegrees)));
    }
    return ParticleManager::HandleOf(
        particles->PlayPFX(type, ToVector(position), colour, follow, AboutForward(rotationDegrees)));
}

void BattleViewEffects::StopPFXAndRecycle(EffectHandle effect)
{
    StopAndRecycle(effect);
}

// The splat's colour is fixed here, and the moving floor is passed along so the mark can belong to
// it. Without a decal manager the splat is simply left out.
void BattleViewEffects::SpawnSplatDecal(dm::engine::fixmath::FloatVector3 position, MovingFloor* movingFloor)
{
    if (DecalManager* decals = services_.decals)
    {
        decals->SpawnSplatDecal(movingFloor, ToVector(position), {}, {0.8f, 0.15f, 0.2f, 0.9f});
    }
}

/// An ability's pooled effect; a name without a template stands as an effect that shows nothing.
class ViewAbilityEffect final : public AbilitySystem::IAbilityEffect
{
public:
    // Keeps the handle instead of the pointer because effects are pooled: by the time the ability
    // lets go, the object may be serving someone else, and ByHandle can tell. The duration and the
    // loop flag are copied now, so they can still be answered after the effect is gone.
    ViewAbilityEffect(ViewServices& services, ParticleEffectBind* effect)
        : services_(services), handle_(ParticleManager::HandleOf(effect))
    {
        // An effect that was not made, or one without a particle system, reports a duration of 0
        // and no loop, so an ability that waits for it has nothing to wait for.
        if (const auto* system = effect != nullptr ? effect->particlePFX() : nullptr)
        {
            duration_ = system->main.duration;
            loops_ = system->main.loop;
        }
    }
    float particleDuration() const override { return duration_; }
    bool particleLoops() const override { return loops_; }
    void Recycle() override
    {
        if (services_.particles != nullptr && handle_ != 0)
        {
            services_.particles->StopPFXAndRecycle(services_.particles->ByHandle(handle_));
        }
        // Cleared after the first call, so recycling twice stops the effect just once.
        handle_ = 0;
    }

private:
    ViewServices& services_;
    std::uint64_t handle_ = 0;
    float duration_ = 0.0f;
    bool loops_ = false;
};

/// An attack area's floor mark in the view scene, destroyed when the ability lets it go.
class ViewAreaIndicator final : public AbilitySystem::IAreaIndicatorView
{
public:
    // Takes the mark through a scene reference, not a bare pointer, because the scene may destroy
    // the object first, for example together with the view it is parented to. Fill and Recycle
    // both ask the reference and skip a mark that is gone.
    explicit ViewAreaIndicator(AreaIndicator& mark) : mark_(&mark) {}
    // Dropping the last owner also removes the mark from the scene. An explicit Recycle before
    // that is fine, since it leaves the reference null.
    ~ViewAreaIndicator() override { Recycle(); }
    void Fill(float amount) override
    {
        if (AreaIndicator* mark = mark_.Get())
        {
            mark->Fill(amount);
        }
    }
    void Recycle() override
    {
        if (AreaIndicator* mark = mark_.Get())
        {
            mark->GetGameObject().GetWorld().Destroy(mark->GetGameObject());
        }
        mark_ = nullptr;
    }

private:
    dm::engine::scene::Ref<AreaIndicator> mark_;
};

/// The view side of the abilities: their effects, camera shakes and attack-area marks.
class ViewAbilityPresentation final : public AbilitySystem::IAbilityPresentation
{
public:
    explicit ViewAbilityPresentation(ViewServices& services) : services_(services) {}

    // Gives the ability an effect object even when nothing was spawned, so the caller need not
    // test for null. The path is reduced to its key first, because templates are found by key.
    std::shared_ptr<AbilitySystem::IAbilityEffect> SpawnEffect(
        const std::string& path, Entity* parent, dm::engine::fixmath::FloatVector3 position,
        dm::engine::fixmath::FloatVector3 offset, float scale, float angle,
        dm::engine::fixmath::FloatVector3 axis) override
    {
        ParticleEffectBind* effect = nullptr;
        if (services_.particles != nullptr)
        {
            dm::engine::scene::Transform* follow = FollowOf(parent, JointDefine::Origin);
            // The offset is added to whichever base applies: with the parent at (3, 4, 0) and an
            // offset of (0, 1, 0) the effect starts at (3, 5, 0). `position` is used when the
            // parent has no view.
            const Vector3 at =
                (follow != nullptr ? follow->Position() : ToVector(position)) + ToVector(offset);
            effect = services_.particles->PlayNamed(ViewArt::KeyOf(path), at, follow);
            if (effect != nullptr)
            {
                auto& t = effect->GetTransform();
                t.SetLocalScale(t.LocalScale() * scale);
                // A zero axis has no direction to turn about, so it means that no rotation was
                // asked for and the effect keeps its own.
                if (axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f)
                {
                    t.SetRotation(dm::engine::scene::Quaternion::AngleAxis(angle, ToVector(axis)));
                }
            }
        }
        return std::make_shared<ViewAbilityEffect>(services_, effect);
    }
    void CameraShake(float strength, float duration) override
    {
        if (services_.camera != nullptr)
        {
            services_.camera->Shake(strength, duration);
        }
    }
    // Builds the mark on a new scene object, places it, picks its shape from the record's real
    // type and turns it. The returned handle owns the mark: when the ability drops it, the object
    // is destroyed. The name passed first is not used.
    std::shared_ptr<AbilitySystem::IAreaIndicatorView> SpawnIndicator(
        const std::string&, const AbilitySystem::DrawAttackArea& record, AbilitySystem::IUnit* unit,
        dm::engine::fixmath::FloatVector3 point) override
    {
        using namespace AbilitySystem;
        GameObject& go = services_.Scene().CreateGameObject({.name = "AttackArea"});
        auto& mark = go.AddComponent<AreaIndicator>();
        mark.sortingOrder = -44;
        auto& t = go.GetTransform();
        // The viewer is on the negative z side, so this shift brings the mark a quarter unit
        // towards the camera and in front of the floor.
        const Vector3 lower{0.0f, 0.0f, -0.25f};
        // Parented to the caster's view in ATTACH mode alone. Any other mode leaves `follow` null,
        // and so does a caster without a view; the mark then stays where it was placed.
        dm::engine::scene::Transform* follow = record.drawPointType == AttackAreaAttachType::ATTACH
                                                   ? FollowOf(unit, JointDefine::Origin)
                                                   : nullptr;
        const Vector3 at = unit != nullptr ? ToVector(unit->position()) : ToVector(point);
        if (follow != nullptr)
        {
            // The parent is set before the local position, since that position counts from the
            // parent: the mark sits on the caster's root, moved by `lower` alone.
            t.SetParent(follow, false);
            t.SetLocalPosition(lower);
        }
        else
        {
            t.SetPosition(at + lower);
        }
        // Every shape faces the caster's way (a sector centred on its own turn would face nowhere).
        const Entity* caster = unit;
        // With no caster the mark faces up the arena, which is a heading of 0.
        const auto up =
            caster != nullptr ? caster->up() : dm::engine::fixmath::FloatVector3{0.0f, 1.0f, 0.0f};
        // Degrees counter-clockwise from the y axis: an up of (0, 1) gives 0, (-1, 0) gives 90 and
        // (1, 0) gives -90. The sign on x makes this agree with a turn about z.
        float heading = std::atan2(-up.x, up.y) * 180.0f / 3.14159265f;
        if (const auto* rect = dynamic_cast<const DrawRectanglArea*>(&record))
        {
            heading += BaseRunner::Read(rect->angle, "angle");
            const float length = BaseRunner::Read(rect->length, "length");
            // Back to radians for the obstacle test. The direction (-sin, cos) undoes the heading
            // formula above: 90 degrees gives (-1, 0) again.
            const float rad = heading * 3.14159265f / 180.0f;
            // The length is cut once, from where the caster stands now. An attached mark that
            // moves later keeps the length it got here.
            mark.StartRectangle(CutAtObstacle(at, {-std::sin(rad), std::cos(rad)}, length),
                                BaseRunner::Read(rect->width, "width"));
        }
        else if (const auto* sector = dynamic_cast<const DrawSectorArea*>(&record))
        {
            mark.StartCircle(BaseRunner::Read(sector->radius, "radius"),
                             BaseRunner::Read(sector->angle, "angle"));
        }
        else if (const auto* circle = dynamic_cast<const DrawCircleArea*>(&record))
        {
            // A full circle is a sector of 360 degrees, so both shapes share one call.
            mark.StartCircle(BaseRunner::Read(circle->radius, "radius"), 360.0f);
        }
        // For a rectangle the heading already contains the record's own angle, so the drawn mark
        // and the obstacle test point the same way.
        t.SetRotation(AboutForward(heading));
        return std::make_shared<ViewAreaIndicator>(mark);
    }
    void ForceTransform(Entity& entity) override
    {
        if (auto* view = entity.Appearance<Appearance>())
        {
            view->ForceTransform();
        }
    }

private:
    // Shortens the area to what the world's obstacles leave free. Without a current world there is
    // nothing to test against, so the full length is returned.
    static float CutAtObstacle(Vector3 from, dm::engine::fixmath::FloatVector2 direction, float length)
    {
        World::GameWorld* world = BattleReads::CurrentWorld();
        return world != nullptr ? AreaIndicator::CutAtObstacle(world->Physics(), PlayerWorld::ObstacleMask(),
                                                               from, direction, length)
                                : length;
    }

    ViewServices& services_;
};

/// The map objects' effects, shakes and the explosions' views.
class ViewMapObjectPresentation final : public IMapObjectPresentation
{
public:
    explicit ViewMapObjectPresentation(ViewServices& services) : services_(services) {}
    void PlayPFX(std::int32_t kind, dm::engine::fixmath::FloatVector3 at, bool powerupTint) override
    {
        if (services_.particles == nullptr)
        {
            return;
        }
        // The tint needs the colour manager. When that is absent the code falls through to the
        // untinted call, so the effect still plays.
        if (powerupTint && services_.colors != nullptr)
        {
            services_.particles->PlayPFX(static_cast<PFXType>(kind), ToVector(at),
                                         services_.colors->powerupColor, nullptr, {});
            return;
        }
        services_.particles->PlayPFX(static_cast<PFXType>(kind), ToVector(at));
    }
    void PlayTintedPFX(std::int32_t kind, dm::engine::fixmath::FloatVector3 at, Color colour) override
    {
        if (services_.particles != nullptr)
        {
            services_.particles->PlayPFX(static_cast<PFXType>(kind), ToVector(at), colour, nullptr, {});
        }
    }
    void CameraShake(float intensity, float duration) override
    {
        if (services_.camera != nullptr)
        {
            services_.camera->Shake(intensity, duration);
        }
    }
    void ExplosionView(const Entity& explosion, std::int32_t, bool mini) override
    {
        // An explosion whose view is of another class, or not made yet, is left alone. The number
        // in the middle is not used; `mini` alone reaches the view.
        if (auto* view = explosion.Appearance<ExplosionApprarance>())
        {
            view->Setup(mini);
        }
    }
    // The plant's material fades while it is see-through and is solid again after.
    void PlantSeeThrough(Plant& plant, bool seeThrough) override
    {
        // PlantLook finds the part that switches the plant's material; a plant without one keeps
        // its look. The switch works both ways, so each call with true needs a later one with
        // false to make the plant solid again.
        if (SetStandardRenderingMode* look = PlantLook(plant, services_.Art()))
        {
            look->SetRenderingMode(seeThrough ? SetStandardRenderingMode::RenderingMode::Fade
                                              : SetStandardRenderingMode::RenderingMode::Opaque);
        }
    }

private:
    ViewServices& services_;
};

/// The level's floor marks: the hazard cells' ice and toxic patches.
class ViewLevelPresentation final : public ILevelPresentation
{
public:
    explicit ViewLevelPresentation(ViewServices& services) : services_(services) {}
    // The warning arrow is the hero view's own.
    void OutOfBound(Actor& hero, dm::engine::fixmath::Fixed timer, float left) override
    {
        // The three out-of-bounds calls act on hero views alone; for an actor with any other view
        // the cast gives null and nothing happens. The seconds left are turned into fixed point
        // here because the view counts in it.
        if (PlayerAppear* view = hero.Appearance<PlayerAppear>())
        {
            view->OutOfBound(timer, dm::engine::fixmath::Fixed::FromFloat(left));
        }
    }
    void StopOutOfBound(Actor& hero) override
    {
        if (PlayerAppear* view = hero.Appearance<PlayerAppear>())
        {
            view->StopOutOfBound();
        }
    }
    void EnableOutOfBoundsArrow(Actor& hero) override
    {
        if (PlayerAppear* view = hero.Appearance<PlayerAppear>())
        {
            view->EnableOutOfBound();
        }
    }
    void SpawnIceDecal(MovingFloor* floor, dm::engine::fixmath::FloatVector3 at, float angle) override
    {
        if (services_.decals != nullptr)
        {
            // The floor is handed on with the mark, and the angle, in degrees, becomes a turn in
            // the floor's plane.
            services_.decals->SpawnIceDecal(floor, ToVector(at), AboutForward(angle));
        }
    }
    void SpawnToxiDecal(MovingFloor* floor, dm::engine::fixmath::FloatVector3 at, float angle) override
    {
        if (services_.decals != nullptr)
        {
            services_.decals->SpawnToxiDecal(floor, ToVector(at), AboutForward(angle));
        }
    }

private:
    ViewServices& services_;
};

void BattleViewEffects::PlayImpactLine(dm::engine::fixmath::FloatVector3 position, float angle)
{
    if (ParticleManager* particles = services_.particles)
    {
        particles->PlayImpactLine(ToVector(position), angle);
    }
}

// The returned id is the full handle and goes back into StopAndRecycle; 0 says that there was no
// manager to play the effect.
std::uint64_t BattleViewEffects::Play(std::string_view effect, Vector3 position,
                                      dm::engine::scene::Transform* parent)
{
    ParticleManager* particles = services_.particles;
    return particles != nullptr ? ParticleManager::HandleOf(particles->PlayNamed(effect, position, parent))
                                : 0;
}

void BattleViewEffects::StopAndRecycle(std::uint64_t id)
{
    if (ParticleManager* particles = services_.particles)
    {
        // The handle is looked up at the moment of stopping, so the caller does not hold a pointer
        // into the pool in between.
        particles->StopPFXAndRecycle(particles->ByHandle(id));
    }
}

void BattleViewEffects::CameraShake(float intensity, float duration)
{
    if (services_.camera != nullptr)
    {
        services_.camera->Shake(intensity, duration);
    }
}

void BattleViewEffects::SetCameraTargetInfluence(const Entity& target, float influence, float duration)
{
    const auto* view = target.Appearance<Appearance>();
    if (services_.camera != nullptr && view != nullptr)
    {
        services_.camera->SetCameraTargetInfluence(view->ViewObject(), influence, duration);
    }
}

// Matches the two names exactly and answers white for any other one. White also comes back for
// these two names while no colour manager is set.
Color BattleViewEffects::ColourOf(std::string_view name)
{
    if (services_.colors != nullptr && name == "discColorPublicPFX")
    {
        return services_.colors->discColorPublicPFX;
    }
    if (services_.colors != nullptr && name == "powerupColor")
    {
        return services_.colors->powerupColor;
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

// BattleView.

BattleView::BattleView(BattleContext& context)
    : context_(context), services_(context.Slot<ViewServices>()), renderer_(Quillmere::Tool::BattleShaders())
{
}

BattleView::~BattleView()
{
    // First of all, so that the loop hook, which holds a weak reference to this token, finds it
    // expired and no longer reaches for the view.
    alive_.reset();
    if (auto* hooks = context_.FindSlot<World::BattleHooks>())
    {
        hooks->Remove(World::BattleHook::CleanUpRound, "BattleView");
        hooks->Remove(World::BattleHook::ReplayReset, "BattleView");
    }
    // Each presentation slot is emptied only if it still points at this view's own object. Install
    // leaves a slot alone when someone else has filled it, and clearing such a slot here would cut
    // off that other owner. The own pointer is tested too, because it is null when Install never
    // ran.
    if (auto* combat = context_.FindSlot<CombatServices>();
        combat != nullptr && combat_ != nullptr && combat->presentation == combat_.get())
    {
        combat->presentation = nullptr;
    }
    // The services lose the pointer before effects_ is destroyed, which happens after this body
    // has ended.
    services_.SetEffects(nullptr);
    if (auto* actions = context_.FindSlot<AbilitySystem::AbilityActionServices>();
        actions != nullptr && ability_ != nullptr && actions->presentation == ability_.get())
    {
        actions->presentation = nullptr;
    }
    if (auto* mapObjects = context_.FindSlot<MapObjectServices>();
        mapObjects != nullptr && objects_ != nullptr && mapObjects->presentation == objects_.get())
    {
        mapObjects->presentation = nullptr;
    }
    if (auto* level = context_.FindSlot<LevelServices>();
        level != nullptr && level_ != nullptr && level->presentation == level_.get())
    {
        level->presentation = nullptr;
    }
    // This one is reached through a static accessor instead of a context slot, so the same test
    // matters between views: a view must not remove what another one has set.
    if (screen_ != nullptr && BattleUtil::presentation() == screen_.get())
    {
        BattleUtil::presentation(nullptr);
    }
    if (auto* views = context_.FindSlot<EntityViews>())
    {
        // The maker captured this view, so it has to go whether or not any entity is still waiting
        // for a view.
        views->make = nullptr;
    }
    // If Install never ran, both pointers may be null; the assignment then changes nothing.
    if (auto* effects = context_.FindSlot<PlayerEffects>();
        effects != nullptr && effects->effects == effects_.get())
    {
        effects->effects = nullptr;
    }
}

// Looks in the context that is current for the caller and gives null when that context holds no
// view.
BattleView* BattleView::Find()
{
    return BattleContext::Current().FindSlot<BattleView>();
}

// Sets the view up in an order that matters: art first, because the font and the spawns read it;
// then camera and colours, shared through the services; then the managers that use them; then
// hooks and presentations; and the flag last. It is meant to run once for a view, as each call
// makes a new camera, new managers and another loop hook.
void BattleView::Install(std::shared_ptr<const ViewArt> art, int width, int height)
{
    services_.SetArt(std::move(art));
    // Names and texts past ASCII (a Chinese name, the level-up text's 升) take the system's fonts, the
    // CJK one behind the Latin one; opened only when such a text is drawn.
    font_ = std::make_unique<BattleFont>(services_.Art(),
                                         []
                                         {
                                             // A failed opening is logged here, and whatever font
                                             // came back is handed on; with none, characters past
                                             // ASCII stay blank. The font keeps the result, so
                                             // this runs once at most.
                                             std::string error;
                                             auto font = dm::engine::ui::FontLibrary::SystemDefault(error);
                                             if (!error.empty())
                                             {
                                                 BDebug::LogWarning("battle font: " + error);
                                             }
                                             return font;
                                         });
    auto& scene = services_.Scene();
    GameObject& cameraObject = scene.CreateGameObject({.name = "BattleCamera"});
    engineCamera_ = &cameraObject.AddComponent<dm::engine::render::Camera>();
    engineCamera_->fieldOfView = Camera3D::kDefaultFieldOfView;
    engineCamera_->farClipPlane = 2000.0f;
    // A first size for whatever asks the camera before the first picture; Draw sets it anew each
    // time.
    engineCamera_->SetTargetSize(width, height);
    // The camera looks down at the arena from the viewer's side, the negative z side of the floor.
    GameObject& focus = scene.CreateGameObject({.name = "CameraFocus"});
    camera_ = &cameraObject.AddComponent<Camera3D>();
    camera_->gameCamera = engineCamera_;
    camera_->focusPoint = &focus;
    // The player's settings: the camera shakes and the device pulses only when they say so.
    const Role::GameOptions options = Quillmere::Tools::LocalStorage::ReadTable<Role::GameOptions>(
                                          Quillmere::Tools::LocalStorage::SETTING_TB)
                                          .value_or(Role::GameOptions{});
    // The stored options are read once, here, and a missing table gives the defaults.
    camera_->screenShakeEnabled = options.screenShakeEnabled;
    services_.vibrationEnabled = options.vibrationEnabled;
    GameObject& palette = scene.CreateGameObject({.name = "ColorManager"});
    colors_ = &palette.AddComponent<ColorManager>();
    colors_->UseBattleDefaults();
    services_.camera = camera_;
    services_.colors = colors_;
    services_.gameCamera = engineCamera_;
    // The scene environment lights what this camera draws; the battle's outline style is 0.6 of the base.
    services_.Render().settings = &camera_->renderSettings;
    // The settings pointer must be in place before this call, since the scale should land in the
    // camera's own settings; DrawOutlines reads the resulting width back through the services.
    Quillmere::Config::PipelineRendererConfig::SetOutlineSizeScale(services_.Render(), 0.6f);
    border_ = &scene.CreateGameObject({.name = "Border"}).AddComponent<Border>();
    GameObject& decalObject = scene.CreateGameObject({.name = "DecalManager"});
    auto& decals = decalObject.AddComponent<DecalManager>();
    decals.hasFloor = [](float x, float y)
    {
        LevelManager* levels = BattleReads::Levels();
        World::GameWorld* world = BattleReads::CurrentWorld();
        // Without a level, a world or floor layers there is nothing to test, so decals are let
        // through rather than blocked.
        if (levels == nullptr || world == nullptr || levels->floorLayers == 0)
        {
            return true;
        }
        // Room for one hit is enough, because the question is whether there is any floor at this
        // point and not which.
        std::array<dm::engine::physics::ColliderHandle, 1> hit{};
        return world->Physics().OverlapPoint({x, y}, levels->floorLayers, hit) > 0;
    };
    services_.decals = &decals;
    GameObject& effectsObject = scene.CreateGameObject({.name = "ParticleManager"});
    auto& particles = effectsObject.AddComponent<ParticleManager>();
    particles.services = &services_;
    // Offers the ground's colour for dust at a position. While no level is current it returns no
    // colour, so the lookup is not made against a floor that is not there.
    particles.dustColor = [this](Vector3 at) -> std::optional<Color>
    {
        LevelManager* levels = BattleReads::Levels();
        if (colors_ == nullptr || levels == nullptr || !levels->currentLevel)
        {
            return std::nullopt;
        }
        return colors_->GetDustColorAtPosition(at);
    };
    services_.particles = &particles;
    // The manager's template carries its victory flash (an art without it, as in a bare test, has none).
    GameObject* madeHuds = services_.Art().FindTemplate(kHudTemplate) != nullptr
                               ? services_.Spawn(kHudTemplate, nullptr, {}, false)
                               : nullptr;
    GameObject& hudObject =
        madeHuds != nullptr ? *madeHuds : scene.CreateGameObject({.name = "UIGameplayManager"});
    auto& huds = hudObject.AddComponent<UIGameplayManager>();
    services_.huds = &huds;
    // The camera takes its zoom bounds now, before the level's ready step resets it to the level.
    scene.RunStarts();

    // Entities made from now on get their views through this. Calls that come before the end of
    // Install still get null, because MakeView tests the flag that is set last.
    context_.Slot<EntityViews>().make = [this](Entity& entity) { return MakeView(entity); };
    // A round's clean-up takes its effects, then its floor marks, then every bar, so none of them
    // lives into the next round (nor into a world made again: a level played again draws before the
    // view's next frame).
    context_.Slot<World::BattleHooks>().Add(World::BattleHook::CleanUpRound, 40, "BattleView",
                                            [this]
                                            {
                                                if (services_.particles != nullptr)
                                                {
                                                    services_.particles->CleanUpParticles();
                                                }
                                                if (services_.decals != nullptr)
                                                {
                                                    services_.decals->CleanUpDecals();
                                                }
                                                if (services_.huds != nullptr)
                                                {
                                                    services_.huds->HidAllBars();
                                                }
                                                // Hiding the bars leaves the HUD entries in place,
                                                // so they are unsubscribed as well; otherwise they
                                                // would hold on to entities of the round that is
                                                // being cleaned up.
                                                DropHuds();
                                            });
    // A level played again opens on a clear screen: the last one's closing wipe goes.
    context_.Slot<World::BattleHooks>().Add(World::BattleHook::ReplayReset, 40, "BattleView",
                                            [this]
                                            {
                                                if (services_.huds != nullptr)
                                                {
                                                    services_.huds->Reset();
                                                }
                                            });
    effects_ = std::make_unique<BattleViewEffects>(services_);
    services_.SetEffects(effects_.get());
    // An effects object that is already in the slot stays, for instance one put there before the
    // view. The view's own is then still reachable through the services. The slots below follow
    // the same rule, and the destructor relies on it.
    if (PlayerEffects& slot = context_.Slot<PlayerEffects>(); slot.effects == nullptr)
    {
        slot.effects = effects_.get();
    }
    combat_ = std::make_unique<ViewCombatPresentation>(services_);
    if (CombatServices& combat = context_.Slot<CombatServices>(); combat.presentation == nullptr)
    {
        combat.presentation = combat_.get();
    }
    screen_ = std::make_unique<ViewBattlePresentation>(services_);
    // Taken only while it is empty, like the slots, although it is shared more widely than this
    // one context.
    if (BattleUtil::presentation() == nullptr)
    {
        BattleUtil::presentation(screen_.get());
    }
    ability_ = std::make_unique<ViewAbilityPresentation>(services_);
    if (auto& actions = context_.Slot<AbilitySystem::AbilityActionServices>();
        actions.presentation == nullptr)
    {
        actions.presentation = ability_.get();
    }
    objects_ = std::make_unique<ViewMapObjectPresentation>(services_);
    if (auto& mapObjects = context_.Slot<MapObjectServices>(); mapObjects.presentation == nullptr)
    {
        mapObjects.presentation = objects_.get();
    }
    level_ = std::make_unique<ViewLevelPresentation>(services_);
    if (LevelServices& levelServices = context_.Slot<LevelServices>(); levelServices.presentation == nullptr)
    {
        levelServices.presentation = level_.get();
    }
    // Battle set-up: decals, then particles, then the in-world HUD.
    decals.Setup();
    particles.Setup();
    huds.Setup();
    // Without an engine or a loop nothing is hooked, and the owner has to call Frame or HeldFrame
    // itself.
    if (auto* engine = context_.FindSlot<World::BattleEngine>(); engine != nullptr && engine->loop != nullptr)
    {
        // The callback captures the token and the context but not `this`, since the loop may keep
        // calling it after the view has been destroyed.
        std::weak_ptr<int> alive = alive_;
        BattleContext* context = &context_;
        engine->loop->AddHook(dm::engine::loop::FramePhase::LateUpdate,
                              [alive, context]
                              {
                                  if (alive.expired())
                                  {
                                      return;
                                  }
                                  // The context is bound for the length of the call, because
                                  // helpers reached from Frame look up the current one.
                                  BattleContextScope bound(*context);
                                  // The view is looked up again each time, so the hook does
                                  // nothing when the context has none.
                                  if (BattleView* view = context->FindSlot<BattleView>())
                                  {
                                      view->Frame();
                                  }
                              });
    }
    // Last, because MakeView, Draw and Frame return at once while this is false; none of them can
    // meet a half-built view.
    installed_ = true;
}

// Finds the row for the entity's path, spawns the template under the appearance parent, wraps it
// in the class the row names and binds it. It returns null before Install has finished and for an
// entity that names no view, which callers must expect.
std::shared_ptr<IAppearance> BattleView::MakeView(Entity& entity)
{
    if (!installed_ || entity.appearPath.empty())
    {
        return nullptr;
    }
    const std::string key = ViewArt::KeyOf(entity.appearPath);
    const ViewOf* of = nullptr;
    for (const ViewOf& v : kViews)
    {
        if (v.path == key)
        {
            of = &v;
            break;
        }
    }
    // A path outside the table is itself taken as the template name and shown with the common
    // class, so a new simple view needs no row. The view into `key` stays valid because `key`
    // lives until the function returns.
    const std::string_view templateName = of != nullptr ? of->templateName : std::string_view(key);
    const ViewKind kind = of != nullptr ? of->kind : ViewKind::Common;
    GameObject* object = services_.Spawn(templateName, &services_.AppearanceParent(), {});
    if (object == nullptr)
    {
        // A view without its template still follows its entity; the missing name was logged once.
        object = &services_.Scene().CreateGameObject(
            {.name = std::string(templateName), .parent = &services_.AppearanceParent()});
    }
    // The template may already carry an anchor; a second one is not added.
    object->GetOrAddComponent<ViewAnchor>();
    std::shared_ptr<Appearance> view;
    // Has a case for each ViewKind and no default, so `view` is set on every path. A new kind
    // needs a case here, or the bind below would go through a null pointer.
    switch (kind)
    {
        case ViewKind::Hero:
            view = std::make_shared<PlayerAppear>(*object);
            break;
        case ViewKind::Monster:
            view = std::make_shared<MonsterAppear>(*object);
            break;
        case ViewKind::PlayerDisc:
            view = std::make_shared<PlayerDiscAppear>(*object);
            break;
        case ViewKind::Disc:
            view = std::make_shared<DiscAppear>(*object);
            break;
        case ViewKind::Projectile:
            view = std::make_shared<AbilityProjectileAppear>(*object);
            break;
        case ViewKind::Actor:
            view = std::make_shared<ActorAppear>(*object);
            break;
        case ViewKind::Common:
            view = std::make_shared<CommonAppear>(*object);
            break;
        case ViewKind::Explosion:
            view = std::make_shared<ExplosionApprarance>(*object);
            break;
    }
    view->BindEntity(entity);
    ++viewsMade_;
    return view;
}

// Takes the time from the engine loop's world. Without a loop the time is all zero, so the view is
// brought up to date with the battle but nothing in it advances.
void BattleView::Frame()
{
    const auto* engine = context_.FindSlot<World::BattleEngine>();
    dm::engine::scene::FrameTime time{};
    if (engine != nullptr && engine->loop != nullptr)
    {
        time = engine->loop->GetWorld().Time();
    }
    Frame(time);
}

// A frame while the battle stands still: game time does not move, but what runs on unscaled time
// goes on for `seconds`. The clock readings themselves stay those of the engine's world; just the
// two deltas are replaced. A negative value counts as 0.
void BattleView::HeldFrame(float seconds)
{
    const auto* engine = context_.FindSlot<World::BattleEngine>();
    dm::engine::scene::FrameTime time{};
    if (engine != nullptr && engine->loop != nullptr)
    {
        time = engine->loop->GetWorld().Time();
    }
    time.deltaTime = 0.0f;
    time.unscaledDeltaTime = std::max(seconds, 0.0f);
    Frame(time);
}

void BattleView::Frame(const dm::engine::scene::FrameTime& time)
{
    if (!installed_)
    {
        return;
    }
    // HUDs are matched before the scene is stepped, so entries whose fighter has left the world
    // are dropped first and the step does not run with them.
    SyncHuds();
    ApplyEnvironment();
    BendGrass(time.deltaTime);
    services_.Frame(time);
    services_.EndFrame();
}

// Writes one picture of the current state. The camera gets its size first, since the painter works
// through that camera. The parts are then appended from back to front, and the final sort orders
// them by their keys. Parts that share an order rely on the turn in which they were appended.
void BattleView::Draw(DrawList& out, int width, int height, std::string_view caption)
{
    if (!installed_)
    {
        return;
    }
    engineCamera_->SetTargetSize(width, height);
    FramePainter painter(*engineCamera_, out, camera_->renderSettings);
    // With no border the arena is painted with a fixed alpha of 0.85.
    PaintArena(services_.Art(), painter, border_ != nullptr ? border_->currentAlpha : 0.85f);
    const auto& eye = engineCamera_->GetTransform();
    // The particle axes are shared by all emitters and have to follow the camera before Collect
    // gathers the scene, so that flat particles face the viewer.
    ParticleEmitter::SetAxes({eye.Right(), eye.Up()});
    // Marks where the models begin, so DrawOutlines does not look at the arena's items in front of
    // them.
    const std::size_t models = out.Size();
    renderer_.Collect(services_.Scene(), width, height, camera_->renderSettings, out);
    DrawOutlines(out, models, height);
    DrawHuds(out);
    DrawWipes(out, width, height);
    DrawCaption(out, height, caption);
    out.Sort();
}

// Adds a darker, larger copy behind each lit sprite from index `first` on. The copy shares the
// model's pass, order and queue, so it stays in the model's layer, and differs by its distance,
// colour and size. With the style's 3.6 pixels a 720-line picture gets 3.6 * 720 / 1080 = 2.4.
void BattleView::DrawOutlines(DrawList& out, std::size_t first, int height)
{
    // The outline width is in pixels of a 1080-line screen (the battle's style: 0.6 of the base 6).
    const float width = services_.Render().OutlineWidth() * static_cast<float>(height) / 1080.0f;
    if (width <= 0.0f)
    {
        return;
    }
    const Color ink{0.07f, 0.05f, 0.09f, 0.9f};
    // Fixed before the loop, because the loop itself appends to the list; the new outlines must
    // not be visited in their turn.
    const std::size_t end = out.Size();
    for (std::size_t i = first; i < end; ++i)
    {
        {
            const DrawItem& model = out.Items()[i];
            // Overlay items, other shaders and items without a material get no outline. Empty ones
            // are passed over as well, since the box below starts from the first vertex.
            if (model.pass == DrawPass::Canvas || model.material == nullptr ||
                model.material->ShaderName() != Quillmere::Tool::kLitSpriteShader || model.vertices.empty())
            {
                continue;
            }
        }
        // The model's silhouette in the outline's ink, widened by the width on every side, just behind it.
        DrawItem& outline = out.NextEmpty();
        // The model is fetched again after NextEmpty, because adding an item may move the list's
        // storage and leave an earlier reference dangling. That is also why the first reference
        // ends with its own block.
        const DrawItem& model = out.Items()[i];
        outline.source = "outline";
        outline.camera = model.camera;
        outline.cameraDepth = model.cameraDepth;
        outline.pass = model.pass;
        outline.sortingOrder = model.sortingOrder;
        outline.renderQueue = model.renderQueue;
        // Farther by a hair than its model, so that the sort puts the outline behind it but not
        // behind the next one.
        outline.distance = model.distance + 1e-3f;
        outline.texture = model.texture;
        outline.clip = model.clip;
        outline.indices.assign(model.indices.begin(), model.indices.end());
        // The box around the model's vertices, in pixels; its centre is the point the copy is
        // enlarged from.
        float x0 = model.vertices.front().position.x;
        float x1 = x0;
        float y0 = model.vertices.front().position.y;
        float y1 = y0;
        for (const Vertex& v : model.vertices)
        {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        const float cx = (x0 + x1) * 0.5f;
        const float cy = (y0 + y1) * 0.5f;
        // The factor that adds `width` at both ends: 100 pixels with a width of 2.4 become 104.8,
        // a factor of 1.048, so an edge 50 from the centre moves to 52.4. A box without extent
        // keeps 1, which avoids a division by zero.
        const float sx = x1 > x0 ? (x1 - x0 + 2.0f * width) / (x1 - x0) : 1.0f;
        const float sy = y1 > y0 ? (y1 - y0 + 2.0f * width) / (y1 - y0) : 1.0f;
        outline.vertices.assign(model.vertices.begin(), model.vertices.end());
        for (Vertex& v : outline.vertices)
        {
            v.position.x = cx + (v.position.x - cx) * sx;
            v.position.y = cy + (v.position.y - cy) * sy;
            // The model's own alpha stays in the product, so the outline fades together with a
            // model that fades.
            v.color = {ink.r, ink.g, ink.b, ink.a * v.color.a};
        }
    }
}

// Compares the id of the current level's environment with the last one seen and copies the
// settings over only on a change, so it costs little in each frame. Anything that alters these
// render settings in between is not overwritten until the id changes.
void BattleView::ApplyEnvironment()
{
    LevelManager* levels = BattleReads::Levels();
    const Level* level = levels != nullptr ? levels->currentLevel.Get() : nullptr;
    const auto* config = level != nullptr ? level->environmentConfig : nullptr;
    const dm::engine::scene::ObjectId id = config != nullptr ? config->Id() : dm::engine::scene::ObjectId{};
    if (id == environment_)
    {
        return;
    }
    // A level's environment is applied once, when it becomes the current level's.
    environment_ = id;
    // The empty id has been noted already, but the render settings stay as they were. Because it
    // was noted, the same environment is applied afresh when it comes back after a gap without a
    // level.
    if (config == nullptr)
    {
        return;
    }
    const EnvironmentDef& d = config->settings;
    const auto colour = [](const Colour& c) { return Color{c.r, c.g, c.b, c.a}; };
    Quillmere::Tool::SceneEnvironment env;
    env.reflectionIntensity = d.reflectionIntensity;
    env.ambientMode = d.ambientMode;
    env.ambientLight = colour(d.ambientLight);
    env.ambientSkyColor = colour(d.ambientSkyColor);
    env.equatorColor = colour(d.equatorColor);
    env.groundColor = colour(d.groundColor);
    env.isFog = d.isFog;
    env.fogColor = colour(d.fogColor);
    env.fogStartDistance = d.fogStartDistance;
    env.fogEndDistance = d.fogEndDistance;
    env.bakeGIColor = colour(d.bakeGIColor);
    env.Apply(services_.Render());
}

// Tells each grass patch of the current level which heroes press on it and advances it by `dt`.
// The delta is the scaled one, so in a held frame it is 0. The two member vectors are refilled on
// every full run, which lets them keep their storage.
void BattleView::BendGrass(float dt)
{
    LevelManager* levels = BattleReads::Levels();
    const Level* level = levels != nullptr ? levels->currentLevel.Get() : nullptr;
    World::GameWorld* world = BattleReads::CurrentWorld();
    if (level == nullptr || world == nullptr || !world->playerControl)
    {
        return;
    }
    // The heroes as drawn: one hidden from the local side (in grass) bends nothing, or the grass would
    // give it away.
    grassInfluencers_.clear();
    for (const Actor* hero : world->playerControl->players)
    {
        const auto* view = hero != nullptr ? hero->Appearance<ActorAppear>() : nullptr;
        // A view without a model counts as visible here, as it does for the head bars.
        if (view != nullptr && view->ViewObject() != nullptr && view->ViewObject()->ActiveInHierarchy() &&
            (view->Model() == nullptr || view->Model()->IsVisible()))
        {
            grassInfluencers_.push_back(&view->ViewObject()->GetTransform());
        }
    }
    level->GetGameObject().GetComponentsInChildren(grassPatches_, false);
    for (FoliagePatch* patch : grassPatches_)
    {
        // Set even when the list is empty: a patch must not go on with the transforms of the last
        // frame, whose owners may be gone.
        patch->SetInfluencers(grassInfluencers_);
        patch->UpdatePatch(dt);
    }
}

// Unsubscribes every entity that has a bar or damage numbers. The entities are collected first,
// because unsubscribing changes the very lists being walked. An entity found in both lists is
// passed twice.
void BattleView::DropHuds()
{
    UIGameplayManager* huds = services_.huds;
    if (huds == nullptr)
    {
        return;
    }
    std::vector<const Entity*> all;
    for (const auto& [entity, hud] : huds->Huds())
    {
        all.push_back(entity);
    }
    for (const auto& [entity, hud] : huds->DamageHuds())
    {
        all.push_back(entity);
    }
    for (const Entity* entity : all)
    {
        huds->UnSubscribHud(*entity);
    }
}

// Brings the HUDs in line with the fighters of the current world: it lists heroes and monsters,
// drops HUDs whose entity is no longer listed, refreshes the local break-free prompt and makes the
// HUDs that are missing. Running it each frame means that no other code has to announce an arrival
// or a departure.
void BattleView::SyncHuds()
{
    UIGameplayManager* huds = services_.huds;
    World::GameWorld* world = BattleReads::CurrentWorld();
    if (huds == nullptr)
    {
        return;
    }
    if (world == nullptr)
    {
        // No world, no fighters: no HUD may keep reading one.
        DropHuds();
        return;
    }
    std::vector<std::pair<Actor*, bool>> actors;  // the actor, whether it is a hero
    if (world->playerControl)
    {
        for (Actor* p : world->playerControl->players)
        {
            actors.emplace_back(p, true);
        }
    }
    if (world->monsterControl)
    {
        for (Actor* m : world->monsterControl->monsters())
        {
            actors.emplace_back(m, false);
        }
    }
    // Gathered first and unsubscribed afterwards, for the same reason as in DropHuds. Entities are
    // compared by address alone, so one that is no longer in the world is not read during the
    // search.
    std::vector<const Entity*> gone;
    for (const auto& item : huds->Huds())
    {
        const Entity* entity = item.first;
        const bool listed =
            std::any_of(actors.begin(), actors.end(), [entity](const auto& a) { return a.first == entity; });
        if (!listed)
        {
            gone.push_back(entity);
        }
    }
    for (const Entity* entity : gone)
    {
        huds->UnSubscribHud(*entity);
    }
    // Unscaled, so the break-free prompt also goes on during a held frame.
    const float dt = services_.Time().unscaledDeltaTime;
    for (const auto& [actor, hero] : actors)
    {
        // This comes before the creation below, so a HUD made in this frame gets its first refresh
        // in the next one. The null test guards the lookup, since a player entry may be empty.
        if (auto* own = actor != nullptr ? dynamic_cast<UIPlayerHUD*>(huds->GetHud(*actor)) : nullptr;
            own != nullptr && own->local)
        {
            own->breakFree.Refresh(*actor, dt);
        }
        // A fighter whose view is not made yet is passed over and tried again in the next frame.
        if (actor == nullptr || huds->GetHud(*actor) != nullptr || actor->Appearance<Appearance>() == nullptr)
        {
            continue;
        }
        if (hero)
        {
            // The second argument marks the local hero's HUD; the drawing order and the break-free
            // prompt go by that mark.
            huds->CreatHud(*actor, actor == ::BattleManager::mPlayer());
        }
        else
        {
            huds->CreatMonsterHud(*actor, UIGameplayManager::IsBoss(*actor));
        }
    }
}

// Draws bars first and damage numbers after them, in pixels with y upwards. For each fighter the
// parts are appended from back to front at one order, and what must stay above other fighters'
// bars takes kPopOrder. Nearly everything is placed from x and y, the bottom-left corner of the HP
// bar, so moving those two moves the whole group.
void BattleView::DrawHuds(DrawList& out)
{
    UIGameplayManager* huds = services_.huds;
    if (huds == nullptr)
    {
        return;
    }
    constexpr float kWidth = 46.0f;
    constexpr float kHeight = 6.0f;
    constexpr float kLift = 10.0f;
    const Color frame{0.05f, 0.05f, 0.06f, 0.85f};
    // A short label in the battle's glyphs; the width drawn is returned.
    const auto label = [&](std::string_view text, float lx, float ly, float scale, Color colour, int order)
    { return font_->Draw(out, text, lx, ly, scale, colour, order); };
    for (const auto& [entity, hud] : HudsLocalLast(*huds))
    {
        const auto* actor = dynamic_cast<const Actor*>(entity);
        auto* view = actor != nullptr ? actor->Appearance<ActorAppear>() : nullptr;
        // A fighter not shown (appearing, hidden in grass from its enemies) shows no bar either.
        if (hud == nullptr || hud->alpha <= 0.0f || view == nullptr || view->ViewObject() == nullptr ||
            !view->ViewObject()->ActiveInHierarchy() ||
            (view->Model() != nullptr && !view->Model()->IsVisible()))
        {
            continue;
        }
        // The bar is centred on the HUD's point: at screen x 500 it runs from 477 to 523.
        const float x = hud->screen.x - kWidth * 0.5f;
        const float y = hud->screen.y + kLift;
        if (auto* player = dynamic_cast<UIPlayerHUD*>(hud))
        {
            // A dead team-mate who may be revived: a green cross over the spot.
            if (player->reviveBar != nullptr && player->reviveBar->isShow())
            {
                const Color green{0.3f, 0.95f, 0.4f, 0.95f};
                ScreenQuad(out, hud->screen.x - 9.0f, y - 3.0f, 18.0f, 18.0f, frame, nullptr, kHudOrder);
                ScreenQuad(out, hud->screen.x - 2.0f, y - 1.0f, 4.0f, 14.0f, green, nullptr, kHudOrder);
                ScreenQuad(out, hud->screen.x - 7.0f, y + 4.0f, 14.0f, 4.0f, green, nullptr, kHudOrder);
            }
            const PlayerHeadBar* bar = player->head_bar;
            // Without a visible head bar the rest of this fighter's parts, alert and prompts
            // included, are left out.
            if (bar == nullptr || !bar->isShow())
            {
                continue;
            }
            // The alert pops in over the bar (a touch larger in its first 0.15 s).
            if (player->alertBar != nullptr && player->alertBar->isShow() && !player->alertBar->text.empty())
            {
                // Measured on the real clock, so the alert's pop does not stretch when game time
                // slows down or stops.
                const float age =
                    static_cast<float>(services_.Time().realtimeSinceStartup - player->alertBar->shownAt);
                const float scale = age < 0.15f ? 0.9f : 0.75f;
                const float width = BattleFont::Width(player->alertBar->text, scale);
                const float ax = hud->screen.x - width * 0.5f;
                const float ay = y + kHeight + 22.0f;
                // The plate stays in the bar's order while its text goes to kPopOrder, so a
                // neighbour's bar may cover the plate but not the words.
                ScreenQuad(out, ax - 4.0f, ay - 3.0f, width + 8.0f, 15.0f * scale + 6.0f,
                           {0.45f, 0.08f, 0.08f, 0.85f}, nullptr, kHudOrder);
                label(player->alertBar->text, ax, ay, scale, {1.0f, 0.95f, 0.8f, 1.0f}, kPopOrder);
            }
            // Height of the SP row, or 0 without segments. The parts below the bar subtract it, so
            // they move up when the row is absent.
            const float spRow = bar->segments.empty() ? 0.0f : 5.0f;
            // The frame grows downwards with the row: with segments it starts at y - 7 and is 15
            // high, which still ends 2 above the HP bar.
            ScreenQuad(out, x - 2.0f, y - 2.0f - spRow, kWidth + 4.0f, kHeight + 4.0f + spRow, frame, nullptr,
                       kHudOrder);
            ScreenQuad(out, x, y, kWidth * std::clamp(bar->hpFill, 0.0f, 1.0f), kHeight, bar->hpColor,
                       nullptr, kHudOrder);
            // The SP segments under the HP, each filled up to its own limit.
            const auto n = static_cast<float>(bar->segments.size());
            float sx = x;
            for (const SpSegment& s : bar->segments)
            {
                // An even share of the bar after the 1-pixel gaps, made narrower for a segment
                // below the average width. With three segments a full one is (46 - 2) / 3 = 14.67
                // wide; one holding 5 of 30 gets 5 / 30 * 3 = 0.5 of that, 7.33. The cap at 1
                // keeps a wide one inside its share.
                const float w =
                    n > 0.0f ? (kWidth - (n - 1.0f)) / n * std::min(s.width / bar->spWidth * n, 1.0f) : 0.0f;
                // The grey bed goes in first at the full width, and the yellow share is laid over
                // it at the same order.
                ScreenQuad(out, sx, y - spRow, w, 3.0f, {0.25f, 0.25f, 0.3f, 1.0f}, nullptr, kHudOrder);
                ScreenQuad(out, sx, y - spRow, w * std::clamp(s.filled, 0.0f, 1.0f), 3.0f,
                           {1.0f, 0.85f, 0.2f, 1.0f}, nullptr, kHudOrder);
                sx += w + 1.0f;
            }
            // The level badge at the bar's left and the experience share under the SP row.
            if (bar->levelShown)
            {
                ScreenQuad(out, x - 17.0f, y - 2.0f - spRow, 14.0f, kHeight + 4.0f + spRow, frame, nullptr,
                           kHudOrder);
                const std::string lv = std::to_string(bar->level);
                // A digit at scale 0.5 advances 6 pixels, so taking off 3 for each centres the
                // number on x - 10, the middle of the badge.
                label(lv, x - 10.0f - static_cast<float>(lv.size()) * 3.0f, y - spRow, 0.5f,
                      {0.6f, 0.85f, 1.0f, 1.0f}, kHudOrder);
                ScreenQuad(out, x - 2.0f, y - spRow - 4.0f, kWidth + 4.0f, 3.0f, frame, nullptr, kHudOrder);
                ScreenQuad(out, x, y - spRow - 3.0f, kWidth * std::clamp(bar->levelFill, 0.0f, 1.0f), 1.5f,
                           {0.45f, 0.75f, 1.0f, 1.0f}, nullptr, kHudOrder);
            }
            // The player's name over the bar, as given (what the font lacks stays blank).
            if (!bar->playerName.empty())
            {
                constexpr float kNameScale = 0.6f;
                // Measured with the scale it is drawn at; a different one would put the name off
                // centre on its plate.
                const float nameWidth = BattleFont::Width(bar->playerName, kNameScale);
                // On a plate of its own: a tag over another's covers it instead of running into it.
                ScreenQuad(out, hud->screen.x - nameWidth * 0.5f - 2.0f, y + kHeight + 2.0f, nameWidth + 4.0f,
                           11.0f, {0.05f, 0.05f, 0.06f, 0.6f}, nullptr, kHudOrder);
                label(bar->playerName, hud->screen.x - nameWidth * 0.5f, y + kHeight + 3.0f, kNameScale,
                      {1.0f, 1.0f, 1.0f, 0.95f}, kHudOrder);
            }
            // The testers' debug bar under the head bar, one label a line.
            if (player->battleTestBar && player->battleTestBar->isShow())
            {
                // Lines go downwards from under the SP row, 10 pixels apart.
                float lineY = y - spRow - 14.0f;
                for (const std::string& line : player->battleTestBar->Lines())
                {
                    label(line, x - 24.0f, lineY, 0.5f, {0.75f, 1.0f, 0.75f, 1.0f}, kHudOrder);
                    lineY -= 10.0f;
                }
            }
            // The team's loot at the bar's right: a coin and the count.
            float right = x + kWidth + 4.0f;
            if (bar->teamLoot)
            {
                // If the art has no such sprite the pointer is null and the quad becomes a plain
                // yellow square, so the place is still marked. The sprite's owner is a temporary
                // that lives until the call has returned.
                ScreenQuad(out, right - 1.0f, y - 3.0f - spRow, 12.0f, 12.0f, {1.0f, 0.85f, 0.25f, 1.0f},
                           services_.Art().FindSprite("fx_amulet").get(), kHudOrder);
                right += 13.0f;
                // The label returns its drawn width: two digits at 0.6 take 2 * 12 * 0.6 = 14.4,
                // and the extra 3 keep the next text apart.
                right += label(std::to_string(bar->teamLootValue), right, y - 2.0f - spRow, 0.6f,
                               {1.0f, 0.9f, 0.45f, 1.0f}, kHudOrder) +
                         3.0f;
            }
            // The shield's fill over the HP and the hits it can still take at the right.
            if (bar->shieldShown)
            {
                // A strip over the top 2 of the bar's 6 pixels, so the HP stays readable below it.
                ScreenQuad(out, x, y + kHeight - 2.0f, kWidth * std::clamp(bar->shieldFill, 0.0f, 1.0f), 2.0f,
                           {0.55f, 0.9f, 1.0f, 1.0f}, nullptr, kHudOrder);
                label(bar->shieldHits, right, y - 1.0f, 0.55f, {0.55f, 0.9f, 1.0f, 1.0f}, kHudOrder);
            }
            // The experience pop-up rises over the bar.
            if (bar->pickupShown)
            {
                // Counted in game time, unlike the alert, so the pop-up stands still while the
                // battle does. `rise` runs from 0 to 1: with half the time left it is 0.5, which
                // lifts the text by 5 pixels and lowers its alpha to 0.7.
                const double left = bar->pickupHideAt - services_.Time().time;
                const float rise =
                    std::clamp(1.0f - static_cast<float>(left / PlayerHeadBar::kPickupFor), 0.0f, 1.0f);
                label(bar->pickupText, x + kWidth * 0.5f + 6.0f, y + kHeight + 13.0f + 10.0f * rise, 0.7f,
                      {0.5f, 1.0f, 0.45f, 1.0f - 0.6f * rise}, kPopOrder);
            }
            // The local marker over the name for its while at a round's start, bobbing.
            if (player->localSignUntil > services_.Time().realtimeSinceStartup)
            {
                // Swings 2 pixels up and down, about once in 0.8 seconds, on the real clock.
                const float bob =
                    2.0f * std::sin(static_cast<float>(services_.Time().realtimeSinceStartup) * 8.0f);
                ScreenQuad(out, hud->screen.x - 7.0f, y + kHeight + 14.0f + bob, 14.0f, 14.0f,
                           {1.0f, 0.9f, 0.3f, 1.0f}, services_.Art().FindSprite("local_marker").get(),
                           kPopOrder);
            }
            // The break-free prompt pulses over the bar while the hero is held.
            if (player->local && player->breakFree.shown)
            {
                // The size moves between 18.7 and 25.3 pixels. It is centred across the bar but
                // keeps its lower edge, so it grows upwards and does not dip into the HP.
                const float pulse = 1.0f + 0.15f * std::sin(player->breakFree.age * 10.0f);
                const float size = 22.0f * pulse;
                ScreenQuad(out, hud->screen.x - size * 0.5f, y + kHeight + 6.0f, size, size,
                           {1.0f, 1.0f, 1.0f, 0.9f}, services_.Art().FindSprite("frost_burst").get(),
                           kPopOrder);
            }
        }
        else if (auto* monster = dynamic_cast<UIMonsterHud*>(hud))
        {
            const UIHeadBar* bar = monster->head_bar;
            if (bar == nullptr || !bar->isShow())
            {
                continue;
            }
            if (monster->boss)
            {
                // The boss's wide bar, pinned on screen, with its HP in percent.
                const float bw = kWidth * 4.0f;
                const float bx = hud->screen.x - bw * 0.5f;
                ScreenQuad(out, bx - 3.0f, hud->screen.y - 3.0f, bw + 6.0f, 16.0f, frame, nullptr,
                           kBarOrder + 4);
                ScreenQuad(out, bx, hud->screen.y, bw * std::clamp(bar->fill, 0.0f, 1.0f), 10.0f,
                           bar->fillColor, nullptr, kBarOrder + 5);
                label(monster->hptxt, bx + bw + 8.0f, hud->screen.y - 2.0f, 0.8f, {1.0f, 1.0f, 1.0f, 1.0f},
                      kBarOrder + 5);
                // The small bar below is for ordinary monsters, so a boss is finished here.
                continue;
            }
            ScreenQuad(out, x - 2.0f, y - 2.0f, kWidth + 4.0f, kHeight + 4.0f, frame, nullptr, kHudOrder);
            ScreenQuad(out, x, y, kWidth * std::clamp(bar->fill, 0.0f, 1.0f), kHeight, bar->fillColor,
                       nullptr, kHudOrder);
        }
    }
    // Damage numbers rise and fade over their actor.
    for (const auto& [entity, hud] : huds->DamageHuds())
    {
        // Unlike the bars, the numbers do not ask whether the actor is visible; the HUD's own
        // alpha decides.
        if (hud == nullptr || hud->alpha <= 0.0f)
        {
            continue;
        }
        for (const UIDamageItem* item : hud->Shown())
        {
            // The digits in their style's colour times the tint; the caption above in white, the
            // multiple strike's count after it in red.
            const Color style = UIDamageItem::FormatColor(item->prefix);
            // The item's fade and the HUD's fade multiply, so 0.5 under 0.5 shows at 0.25. The
            // caption's two texts use the same product and vanish together with the digits.
            const float a = item->alpha * hud->alpha;
            const Color colour{style.r * item->color.r, style.g * item->color.g, style.b * item->color.b,
                               style.a * item->color.a * a};
            const float scale = 1.3f * item->scale;
            const float y = hud->screen.y + 24.0f + item->rise;
            // Centred by its measured width, so the number stays over the actor while its scale
            // changes.
            label(item->number, hud->screen.x - BattleFont::Width(item->number, scale) * 0.5f, y, scale,
                  colour, kBarOrder + 3);
            if (!item->info.empty())
            {
                // One glyph height and 2 pixels above the digits. With an item scale of 1 that is
                // 15 * 1.3 + 2 = 21.5, and it grows along with the number.
                const float cy = y + BattleFont::kGlyphHeight * scale + 2.0f;
                const float cw = BattleFont::Width(item->info, 0.8f);
                const float nw = BattleFont::Width(item->infoCount, 0.7f);
                // Both texts are centred as one; without a count nw is 0 and the caption stands
                // alone in the middle.
                const float cx = hud->screen.x - (cw + nw) * 0.5f;
                label(item->info, cx, cy, 0.8f, {1.0f, 1.0f, 1.0f, a}, kBarOrder + 3);
                if (!item->infoCount.empty())
                {
                    label(item->infoCount, cx + cw + 2.0f, cy, 0.7f, {1.0f, 0.0f, 0.0f, a}, kBarOrder + 3);
                }
            }
        }
    }
}

// Puts the full-screen transitions over the fighters and under the caption. The flash is one order
// below the wipes, so a closing circle also covers it. Both wipes are handled alike, and either
// may be absent.
void BattleView::DrawWipes(DrawList& out, int width, int height)
{
    UIGameplayManager* huds = services_.huds;
    if (huds == nullptr)
    {
        return;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (const float flash = huds->VictoryFlash(); flash > 0.0f)
    {
        ScreenQuad(out, 0.0f, 0.0f, w, h, {1.0f, 0.95f, 0.7f, 0.75f * flash}, nullptr, kBarOrder + 7);
    }
    for (const UICircleWipe* wipe : {huds->transitionCircleWipe.Get(), huds->victoryCircleWipe.Get()})
    {
        // A wipe's progress is the closed share of the circle (0 open, 1 closed); its focus is in pixels
        // from the screen's centre.
        if (wipe == nullptr || !wipe->GetGameObject().ActiveSelf())
        {
            continue;
        }
        // The curve shapes the raw progress and may overshoot, so the result is held between 0 and
        // 1. At 0 the circle is fully open and no ring is needed.
        const float closed = std::clamp(wipe->progressCurve.Evaluate(wipe->progress), 0.0f, 1.0f);
        if (closed <= 0.0f)
        {
            continue;
        }
        // The dark outside a circle closing on its focus: a ring from the circle to past every corner.
        const dm::engine::scene::Vector2 c{wipe->screenPosition.x + w * 0.5f,
                                           wipe->screenPosition.y + h * 0.5f};
        // The distance from the focus to the farthest corner, so that the open circle clears the
        // screen even when the focus is off centre. For a focus in the middle of 1920 x 1080 it is
        // about 1101.
        float far = 0.0f;
        for (const auto& corner :
             {dm::engine::scene::Vector2{0.0f, 0.0f}, dm::engine::scene::Vector2{w, 0.0f},
              dm::engine::scene::Vector2{0.0f, h}, dm::engine::scene::Vector2{w, h}})
        {
            far = std::max(far, std::hypot(corner.x - c.x, corner.y - c.y));
        }
        // Closed by a quarter, a `far` of 1101 leaves a hole of about 826 pixels in radius; closed
        // fully the radius is 0 and the dark covers everything.
        const float inner = far * (1.0f - closed);
        // The ring is a polygon whose straight sides run a little inside its circle, about 1.3
        // pixels at that size; the extra 2 keep the corners covered.
        const float outer = far + 2.0f;
        constexpr std::uint32_t kSegments = 64;
        DrawItem& item = out.NextEmpty();
        item.source = "wipe";
        item.pass = DrawPass::Canvas;
        item.sortingOrder = kBarOrder + 8;
        item.texture = Texture::White();
        for (std::uint32_t i = 0; i < kSegments; ++i)
        {
            const float a = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(kSegments);
            // Each step adds the inner point and then the outer one, so step i owns the vertices
            // 2i and 2i + 1. The indices below count on this order.
            for (const float r : {inner, outer})
            {
                Vertex v;
                v.position = {c.x + std::cos(a) * r, c.y + std::sin(a) * r, 0.0f};
                v.color = {0.02f, 0.02f, 0.03f, 1.0f};
                item.vertices.push_back(v);
            }
            // Wraps from step 63 to 0, which closes the ring without repeating the first pair of
            // vertices.
            const std::uint32_t j = (i + 1) % kSegments;
            // Two triangles for each step: step 0 gives 0, 1, 3 and 3, 2, 0. In all there are 128
            // vertices and 384 indices.
            item.indices.insert(item.indices.end(), {2 * i, 2 * i + 1, 2 * j + 1, 2 * j + 1, 2 * j, 2 * i});
        }
    }
}

void BattleView::DrawCaption(DrawList& out, int height, std::string_view caption)
{
    if (caption.empty())
    {
        return;
    }
    const float scale = 2.0f;
    const float x = 12.0f;
    // The text's lower edge, as y runs upwards: at a height of 1080 it is 1080 - 12 - 30 = 1038,
    // which leaves 12 pixels to the top.
    const float y = static_cast<float>(height) - 12.0f - BattleFont::kGlyphHeight * scale;
    const float width = BattleFont::Width(caption, scale);
    // The plate reaches 6 pixels past the text on each side. Its order 0 and the text's 1 are
    // above the HUD's negative orders, so bars and wipes do not cover the caption.
    ScreenQuad(out, x - 6.0f, y - 6.0f, width + 12.0f, BattleFont::kGlyphHeight * scale + 12.0f,
               {0.0f, 0.0f, 0.0f, 0.55f}, nullptr, 0);
    font_->Draw(out, caption, x, y, scale, {1.0f, 1.0f, 1.0f, 1.0f}, 1);
}

}  // namespace GamePlay
