#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/TweenManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/World.h"

#include "battle/view/core/ViewArt.h"
#include "battle/view/render/RenderPipeline.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

class BattleContext;
class Camera3D;
class ColorManager;
class DecalManager;
class ParticleManager;
class UIGameplayManager;

/// The particle effects the views ask for by the effect's name ("SpawnBurst", "GroundSlam", ...); the
/// particle manager implements it.
class IViewEffects
{
public:
    virtual ~IViewEffects() = default;
    /// Plays the pooled effect at the world position, following `parent` when given; its id, 0 for none.
    virtual std::uint64_t Play(std::string_view effect, dm::engine::scene::Vector3 position,
                               dm::engine::scene::Transform* parent) = 0;
    /// Stops it and gives it back once its particles are gone; 0 and stale ids are ignored.
    virtual void StopAndRecycle(std::uint64_t id) = 0;
};

/// One battle's presentation: its own scene of views, models and camera, the tweens and routines that
/// run there, template copies pooled by name, a random source of its own (never the battle's) and the
/// art it draws with. A battle context slot (Find()), so battles on different threads share nothing
/// but the read-only art. Main thread of the battle.
class ViewServices
{
public:
    explicit ViewServices(BattleContext& context);
    ~ViewServices();
    ViewServices(const ViewServices&) = delete;
    ViewServices& operator=(const ViewServices&) = delete;

    /// The calling thread's battle's, or none when the battle is not drawn.
    static ViewServices* Find();

    void SetArt(std::shared_ptr<const ViewArt> art);
    /// Never null once SetArt ran; an empty art before.
    const ViewArt& Art() const;

    dm::engine::scene::World& Scene() { return scene_; }
    dm::engine::loop::TweenManager& Tweens() { return tweens_; }
    dm::engine::loop::CoroutineRunner& Routines() { return routines_; }
    dm::engine::fixmath::EngineRandom& Random() { return random_; }
    const dm::engine::scene::FrameTime& Time() const { return scene_.Time(); }

    /// A copy of the template under `parent` at that local position, unrotated, activated. Pooled
    /// copies come from and go back to the pool of their name. Null (logged once per name) when the art
    /// has no such template.
    dm::engine::scene::GameObject* Spawn(std::string_view name, dm::engine::scene::Transform* parent,
                                         dm::engine::scene::Vector3 localPosition, bool pooled = true);
    /// As Spawn; a missing template gives the plain placeholder model instead.
    dm::engine::scene::GameObject* SpawnOrPlaceholder(std::string_view name,
                                                      dm::engine::scene::Transform* parent,
                                                      dm::engine::scene::Vector3 localPosition);
    /// Back to the pool it came from (inactive, under the pool's root); a copy no pool made is destroyed.
    void Recycle(dm::engine::scene::GameObject* object);
    std::size_t IdleCount(std::string_view name) const;

    /// The root every entity view hangs under ("EntityAppearance").
    dm::engine::scene::Transform& AppearanceParent();

    /// The frame: the battle's times, then Start, Update, routines, tweens and LateUpdate of the scene.
    void Frame(const dm::engine::scene::FrameTime& battle);
    /// The scene's end-of-frame destroys.
    void EndFrame() { scene_.FlushDestroyed(); }

    /// Lives as long as these services: views keep a weak copy and do nothing once it is gone.
    std::weak_ptr<const int> Token() const { return token_; }

    /// This battle's shaders, global shader values, outline width and scene environment target.
    Quillmere::Tool::RenderState& Render() { return render_; }

    /// The particle effects, once the battle's particle manager is set; until then nothing plays (id 0).
    std::uint64_t PlayEffect(std::string_view effect, dm::engine::scene::Vector3 position,
                             dm::engine::scene::Transform* parent)
    {
        return effects_ != nullptr ? effects_->Play(effect, position, parent) : 0;
    }
    void StopEffect(std::uint64_t id)
    {
        if (effects_ != nullptr)
        {
            effects_->StopAndRecycle(id);
        }
    }
    void SetEffects(IViewEffects* effects) { effects_ = effects; }

    /// The battle camera and the colour authority of this battle's scene; none until made.
    Camera3D* camera = nullptr;
    ColorManager* colors = nullptr;
    /// The battle camera's engine camera (projections), none until made.
    dm::engine::render::Camera* gameCamera = nullptr;
    /// The particle, decal and in-world HUD managers of this battle's scene; none until made.
    ParticleManager* particles = nullptr;
    DecalManager* decals = nullptr;
    UIGameplayManager* huds = nullptr;
    /// Short haptic pulses asked for (the desktop has no vibration motor).
    int vibrations = 0;
    /// The player's settings as the battle began: hits pulse the device only with vibration on.
    bool vibrationEnabled = true;

private:
    struct Pooled
    {
        std::string name;
        bool idle = false;
    };
    static std::uint64_t Key(dm::engine::scene::ObjectId id)
    {
        return (std::uint64_t{id.index} << 32) | id.generation;
    }
    dm::engine::scene::GameObject* Build(const dm::engine::scene::Template& source, std::string_view name,
                                         dm::engine::scene::Transform* parent);
    void Missing(std::string_view name);

    dm::engine::scene::World scene_;
    dm::engine::loop::CoroutineRunner routines_;
    dm::engine::loop::TweenManager tweens_;
    dm::engine::fixmath::EngineRandom random_;
    std::shared_ptr<const ViewArt> art_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> poolRoot_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> appearanceRoot_;
    std::map<std::string, std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>>, std::less<>>
        idle_;
    std::map<std::uint64_t, Pooled> pooled_;
    std::set<std::string, std::less<>> missing_;
    std::unique_ptr<dm::engine::scene::Template> placeholder_;
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
    IViewEffects* effects_ = nullptr;
    Quillmere::Tool::RenderState render_;
};

}  // namespace GamePlay
