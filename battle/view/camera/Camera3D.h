#pragma once

#include "engine/loop/Routine.h"
#include "engine/loop/TweenManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"

#include <memory>
#include <vector>

namespace GamePlay
{

/// One framed target of the battle camera; the camera owns it.
struct Camera3DTarget
{
    dm::engine::scene::Ref<dm::engine::scene::GameObject> Transform;
    /// Clamped to 0..1 where it pulls the framing centre; unclamped where it scales the framed size.
    float Influence = 1.0f;
    /// The target's box when added, times the influence then; zero without one.
    dm::engine::scene::Vector3 Size{};
    dm::engine::scene::Vector3 LastPosition{};
    dm::engine::scene::Vector3 CameraPosition{};
    bool Transitioning = false;
};

/// An axis-aligned box by centre and size.
struct CameraBox
{
    dm::engine::scene::Vector3 center{};
    dm::engine::scene::Vector3 size{};

    dm::engine::scene::Vector3 Min() const;
    dm::engine::scene::Vector3 Max() const;
    void Encapsulate(const CameraBox& other);
    dm::engine::scene::Vector3 ClosestPoint(dm::engine::scene::Vector3 p) const;
};

/// The battle's perspective camera: a focus point trailing the weighted centre of its targets inside
/// the level's rotated focus box, a zoom that holds every target, a slow noise drift, a decaying shake,
/// field-of-view tweens and distance fog that follows the zoom. Its own motion runs on real time; it
/// stands still during freeze frames and while no battle runs. One per battle scene, on the object of
/// its engine camera.
class Camera3D : public dm::engine::scene::Component
{
public:
    static constexpr float kDefaultFieldOfView = 16.0f;

    dm::engine::scene::Ref<dm::engine::render::Camera> gameCamera;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> focusPoint;
    CameraBox focusBoundary;
    dm::engine::scene::Vector3 cameraAngle{0.0f, -0.4f, -0.7f};
    std::vector<std::shared_ptr<Camera3DTarget>> cameraTargets;
    dm::engine::scene::Vector3 focusTargetPos{};
    float moveSpeed = 5.0f;
    float zoomInSpeed = 2.0f;
    float zoomOutSpeed = 6.0f;
    float zoomFactor = 1.0f;
    float zoomYOffset = 0.015f;
    float currentZoom = 0.0f;
    float targetZoom = 0.0f;
    dm::engine::scene::Vector3 zoomPadding{15.0f, 15.0f, 0.0f};
    bool aboutToZoomInOnKill = false;
    bool zoomingInOnKill = false;
    float steadicamSpeed = 0.33f;
    float steadicamStrength = 1.0f;
    float steadicamNoiseOffset = 0.0f;
    bool steadicamNoiseReverse = false;
    float shakeIntensity = 0.0f;
    float shakeTimer = 0.0f;
    float shakeDuration = 0.0f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 0.0f;
    /// The player's screen-shake option (the host sets it from the settings record).
    bool screenShakeEnabled = false;
    /// The linear fog the frame's renderer reads.
    dm::engine::render::RenderSettings renderSettings;

    float minimumZoom() const { return minimumZoom_; }
    void minimumZoom(float value) { minimumZoom_ = value; }
    float maximumZoom() const { return maximumZoom_; }
    void maximumZoom(float value) { maximumZoom_ = value; }

    /// Back to the level's start: no shake, no kill zoom, no targets, the zoom bounds and focus box
    /// from the current level, the zoom at its maximum, the focus at the origin, the field of view 16.
    void Reset();
    /// A new shake replaces a running one; it lasts three times `duration`.
    void Shake(float intensity, float duration);
    /// None, adding nothing, for an influence below 1 while a kill zoom waits or runs.
    Camera3DTarget* AddCameraTarget(dm::engine::scene::GameObject* target, float influence, float duration);
    void RemoveCameraTarget(dm::engine::scene::GameObject* target, float duration);
    void RemoveAllCameraTarget(float duration);
    void SetCameraTargetInfluence(dm::engine::scene::GameObject* target, float influence, float duration);
    void ZoomInOnKill(dm::engine::scene::GameObject* target);
    void ResetFOV(float duration);
    void LerpFOVTo(float target, float duration);
    void LerpFOVFrom(float target, float duration);
    bool IsOnCamera(dm::engine::scene::Vector3 position) const;
    /// The distance at which a box of that width and height fills the view.
    float GetZoomDistanceFromBox(float width, float height) const;

    /// The step of the frame (normally run after every update, in LateUpdate).
    void CameraStep();
    void FogStep();

    /// Where the framing centre is this frame (the weighted box of the targets' points, held in the
    /// level's box).
    dm::engine::scene::Vector3 WeightedTargetCentroid() const;
    float CalculateZoomDistance() const;
    /// The engine camera's vertical field of view in degrees, and its width over its height.
    float FieldOfView() const;
    float Aspect() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    dm::engine::scene::Vector3 FocusPosition() const;
    void SetFieldOfView(float fov);
    dm::engine::render::Camera* Engine() const { return gameCamera.Get(); }
    dm::engine::loop::TweenManager* Tweens() const;
    void StartRoutine(dm::engine::loop::Routine routine);
    dm::engine::loop::Routine AddTargetLerp(std::shared_ptr<Camera3DTarget> target, float influence,
                                            float duration);
    dm::engine::loop::Routine RemoveTargetLerp(std::shared_ptr<Camera3DTarget> target, float duration);
    dm::engine::loop::Routine SetTargetInfluenceLerp(std::shared_ptr<Camera3DTarget> target, float influence,
                                                     float duration);
    dm::engine::loop::Routine ZoomInOnKillDelayed(dm::engine::scene::GameObject* target);
    std::shared_ptr<Camera3DTarget> Find(const dm::engine::scene::GameObject* target) const;
    void Erase(const std::shared_ptr<Camera3DTarget>& target);

    float minimumZoom_ = 10.0f;
    float maximumZoom_ = 60.0f;
    dm::engine::loop::TweenId fovTween_{};
};

/// 2D Perlin noise with values in [0, 1].
float PerlinNoise(float x, float y);

/// The rotation whose forward (+z) is `forward` and whose up lies toward `up`.
dm::engine::scene::Quaternion LookRotation(dm::engine::scene::Vector3 forward, dm::engine::scene::Vector3 up);

}  // namespace GamePlay
