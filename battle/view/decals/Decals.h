#pragma once

#include "engine/render/Renderers.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"

#include "battle/view/core/ViewArt.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace GamePlay
{

class MovingFloor;

enum class SplatState : std::int32_t
{
    Stopped = 0,
    TransitionIn = 1,
    Playing = 2,
    TransitionOut = 3,
};

/// A mark on the arena floor: it grows in, stays its lifetime, shrinks out and asks to go back to its
/// pool. Its visual is the first child, whose scale is animated. The curves are linear: in from 0 to
/// 1, out from 1 to 0.
class DecalElement : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> decal;
    dm::engine::scene::Vector3 originalScale{1.0f, 1.0f, 3.0f};
    float minSize = 1.0f;
    float maxSize = 1.0f;
    float scaleInDuration = 1.0f;
    float lifetime = 20.0f;
    float scaleOutDuration = 0.5f;
    float timeElapsed = 0.0f;
    float transitionDuration = 0.0f;
    SplatState splatState = SplatState::Stopped;

    static float ScaleIn(float t) { return t; }
    static float ScaleOut(float t) { return 1.0f - t; }
    /// Applies originalScale to the visual at once.
    void Init();
    void SetLocalScale(float size) { originalScale = {size, size, 3.0f}; }
    /// The world rotation, then a random turn of -30 to 30 degrees about the local Z axis.
    void SetRotation(dm::engine::scene::Quaternion rotation);
    void SetScaleInDuration(float duration);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    /// The enabling every decal runs; the kinds add theirs around it.
    void Enable();
    float Random(float from, float to);
    void SetVisualScale(dm::engine::scene::Vector3 scale);
};

/// A paint splat: tinted, and riding the moving floor it was printed on.
class SplatDecal : public DecalElement
{
public:
    dm::engine::scene::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The moving floor it rides (none: it stays put) and its place in the floor's starting frame.
    dm::engine::scene::Ref<MovingFloor> floor;
    dm::engine::scene::Vector3 onFloor{};

    void SetColor(dm::engine::scene::Color targetColor);
    void RideFloor(MovingFloor* movingFloor);

protected:
    void OnEnable() override;
    void LateUpdate() override;
};

/// An icy or toxic patch of a hazard cell; a reused one keeps no tint of its last use.
class IceDecal : public SplatDecal
{
protected:
    void OnEnable() override;
};

/// The floor marks of one drawn battle: splats, ice and toxic patches from three pooled templates
/// ("SplatDecal" 16, "IceDecal" 256, "ToxiDecal" 128 made at set-up; more when a pool runs dry), given
/// back at the end of their lives or of the round. A component on the view scene (ViewServices::decals).
class DecalManager : public dm::engine::scene::Component
{
public:
    static DecalManager* Find();

    /// Whether the level has floor under a point; none: a splat is printed anywhere.
    std::function<bool(float x, float y)> hasFloor;

    void Setup();
    DecalElement* SpawnToxiDecal(MovingFloor* floor, dm::engine::scene::Vector3 position,
                                 dm::engine::scene::Quaternion rotation);
    DecalElement* SpawnIceDecal(MovingFloor* floor, dm::engine::scene::Vector3 position,
                                dm::engine::scene::Quaternion rotation);
    /// None where the level has no floor.
    SplatDecal* SpawnSplatDecal(MovingFloor* floor, dm::engine::scene::Vector3 position,
                                dm::engine::scene::Quaternion rotation, dm::engine::scene::Color targetColor);
    /// Only a listed decal goes back (so never twice).
    void RecycleDecal(dm::engine::scene::GameObject* object);
    void CleanUpDecals();
    /// Every active decal whose position (x, y) lies in the box goes back.
    void RemoveDecalsInside(float minX, float minY, float maxX, float maxY);
    const std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>>& activeDecals() const
    {
        return active_;
    }

private:
    DecalElement* Spawn(std::string_view name, MovingFloor* floor, dm::engine::scene::Vector3 position,
                        dm::engine::scene::Quaternion rotation);

    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> active_;
};

/// Registers "DecalElement", "SplatDecal" and "IceDecal" with their sizes and durations (none below 0).
void RegisterDecalComponents(dm::engine::scene::ComponentRegistry& registry);

}  // namespace GamePlay
