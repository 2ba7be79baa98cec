#pragma once

#include "engine/loop/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// A curve over 0..1 by keys (time, value), straight between them; without keys it is the identity.
struct ProgressCurve
{
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

/// A full-screen transition: an image drawn with "FX/CircleWipe", which covers the screen outside a
/// circle round a focus point. Shrinking the circle closes the screen onto the point; growing it opens
/// the screen again. Its routines run on unscaled time. The focus ("_Center") is in pixels from the
/// screen's centre, the radius ("_Silder") in pixels.
class UICircleWipe : public dm::engine::ui::MeshEffect
{
public:
    static constexpr const char* ShaderID = "FX/CircleWipe";

    ProgressCurve progressCurve;
    float wipeInTime = 1.0f;
    float wipeOutTime = 1.0f;
    dm::engine::scene::Vector3 wipeFocusOffset{};
    bool changeColor = false;
    dm::engine::render::Color startColor{0.0f, 0.0f, 0.0f, 0.0f};
    dm::engine::render::Color endColor{0.0f, 0.0f, 0.0f, 0.0f};
    ProgressCurve colorCurve;
    float progress = 0.0f;
    dm::engine::render::Vector2 screenPosition{};
    std::array<float, 4> shaderProperty_data{};
    dm::engine::render::Color finalColor{1.0f, 1.0f, 1.0f, 1.0f};
    dm::engine::scene::Ref<dm::engine::ui::Image> image;
    /// A focus set by a panel, in its canvas's units from the canvas's centre: turned into pixels each
    /// frame with the canvas's scale (the routines set the focus in pixels instead).
    std::optional<dm::engine::render::Vector2> canvasFocus;

    /// The battle camera focus points are measured against, and the battle's screen-transition canvas
    /// switch. Set by the battle presentation that owns the wipes; without them the screen's own size is
    /// used and no canvas is switched.
    static void SetBattleCamera(std::function<dm::engine::render::Camera*()> camera);
    static void SetScreenTransitionCanvas(std::function<void(bool)> enable);

    /// The shader is one of the renderer's.
    bool Shader() const;
    void SetFocusPosition(dm::engine::render::Vector2 screen);
    void SetProgress(float value);
    void UpdateShader();
    void Reset();

    dm::engine::loop::Routine IE_TransitionIn(dm::engine::scene::Ref<dm::engine::scene::GameObject> target);
    dm::engine::loop::Routine IE_TransitionOut();
    dm::engine::loop::Routine IE_TransitionOutInverse(
        dm::engine::scene::Ref<dm::engine::scene::GameObject> target);

    void ModifyMesh(dm::engine::ui::VertexHelper&) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    dm::engine::render::Vector2 Project(dm::engine::scene::Transform* target,
                                        const dm::engine::render::Camera* cam) const;
    static dm::engine::render::Vector2 SafeCentre();
    static float SafeWidth();
    float FrameTime() const;
    /// From progress 1 down to 0 over the opening time, then one more frame.
    dm::engine::loop::Routine Open();
};
