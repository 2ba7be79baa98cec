/*
 * Runs a screen wipe by feeding a centre and a slider value to the image's material. The
 * transition routines move progress over time, SetProgress updates the colour and UpdateShader
 * hands the values on. OnEnable creates the material and OnDisable drops it, so the object must be
 * active before shader values can take effect. Routines that set a focus do so after activation,
 * because OnEnable also writes screenPosition.
 */
#include "ui/widgets/UICircleWipe.h"

#include "engine/render/ShaderLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

#include "core/log/BDebug.h"

#include "ui/widgets/UiScreen.h"
#include "ui/windows/WindowManager.h"

#include <algorithm>

using dm::engine::render::Vector2;

namespace
{

// One battle is drawn per thread, so each thread keeps the hooks its battle's HUD set.
std::function<dm::engine::render::Camera*()>& BattleCamera()
{
    thread_local std::function<dm::engine::render::Camera*()> camera;
    return camera;
}

std::function<void(bool)>& TransitionCanvas()
{
    thread_local std::function<void(bool)> enable;
    return enable;
}

void EnableTransitionCanvas(bool on)
{
    // An unset hook is skipped, since calling an empty std::function throws.
    if (TransitionCanvas())
    {
        TransitionCanvas()(on);
    }
}

}  // namespace

// Interpolates linearly between keys, which must be in ascending order of time, and holds the end
// values outside them. Keys (0, 0), (0.5, 0.8) and (1, 1) give 0.4 at 0.25. Without keys the input
// comes back unchanged.
float ProgressCurve::Evaluate(float t) const
{
    if (keys.empty())
    {
        return t;
    }
    if (t <= keys.front().first)
    {
        return keys.front().second;
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        const auto [t1, v1] = keys[i];
        if (t <= t1)
        {
            const auto [t0, v0] = keys[i - 1];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return keys.back().second;
}

void UICircleWipe::SetBattleCamera(std::function<dm::engine::render::Camera*()> camera)
{
    BattleCamera() = std::move(camera);
}

void UICircleWipe::SetScreenTransitionCanvas(std::function<void(bool)> enable)
{
    TransitionCanvas() = std::move(enable);
}

bool UICircleWipe::Shader() const
{
    return dm::engine::render::ShaderLibrary::Builtin().Has(ShaderID);
}

Vector2 UICircleWipe::SafeCentre()
{
    const auto screen = Quillmere::UI::UiScreen::Metrics();
    const auto safe = screen.EffectiveSafeArea();
    return {safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f};
}

float UICircleWipe::SafeWidth()
{
    return Quillmere::UI::UiScreen::Metrics().EffectiveSafeArea().width;
}

void UICircleWipe::SetFocusPosition(Vector2 screen)
{
    const auto* camera = BattleCamera() ? BattleCamera()() : nullptr;
    float w = 0.0f;
    float h = 0.0f;
    // The size comes from the battle camera when there is one, else from the screen, so the wipe
    // also works without a battle.
    if (camera != nullptr)
    {
        w = static_cast<float>(camera->ScaledPixelWidth());
        h = static_cast<float>(camera->ScaledPixelHeight());
    }
    else
    {
        const auto m = Quillmere::UI::UiScreen::Metrics();
        w = static_cast<float>(m.width);
        h = static_cast<float>(m.height);
    }
    // Moves the origin from the corner to the middle: on a 1920 by 1080 view, (1200, 540) becomes
    // (240, 0).
    screenPosition = {screen.x - w * 0.5f, screen.y - h * 0.5f};
}

void UICircleWipe::SetProgress(float value)
{
    progress = std::clamp(value, 0.0f, 1.0f);
    if (changeColor)
    {
        if (auto* img = image.Get())
        {
            // The curve's result is clamped here because the lerp itself is not, so an
            // overshooting curve cannot push the colour past either end. This comes before
            // UpdateShader, which copies the image's colour into finalColor.
            img->color = dm::engine::render::Color::LerpUnclamped(
                startColor, endColor, std::clamp(colorCurve.Evaluate(progress), 0.0f, 1.0f));
        }
    }
    UpdateShader();
}

void UICircleWipe::UpdateShader()
{
    auto* img = image.Get();
    if (img == nullptr)
    {
        return;
    }
    const float W = SafeWidth();
    finalColor = img->color;
    shaderProperty_data = {screenPosition.x, screenPosition.y, 0.0f, 0.0f};
    if (img->material)
    {
        img->material->SetVector("_Center", shaderProperty_data);
        // The slider runs against progress: with a safe width of 2000, a curve value of 0.25 gives
        // 1500, and 1 gives 0.
        img->material->SetFloat("_Silder", W - W * progressCurve.Evaluate(progress));
    }
    img->SetVerticesDirty();
}

void UICircleWipe::Reset()
{
    SetProgress(1.0f);
    GetGameObject().SetActive(false);
}

void UICircleWipe::OnEnable()
{
    if (!image)
    {
        image = GetGameObject().GetComponent<dm::engine::ui::Image>();
    }
    auto* img = image.Get();
    if (img == nullptr)
    {
        return;
    }
    if (!Shader())
    {
        BDebug::Log("Cannot find FX/CircleWipe shader");
        return;
    }
    const Vector2 centre = SafeCentre();
    screenPosition = centre;
    // A new material for each enable keeps this wipe's centre and slider apart from those of other
    // images using the same shader.
    img->material = std::make_shared<dm::engine::render::Material>("FX/CircleWipe (Instance)", ShaderID);
}

void UICircleWipe::OnDisable()
{
    if (auto* img = image.Get())
    {
        img->material = nullptr;
    }
}

void UICircleWipe::Start()
{
    image = GetGameObject().GetComponent<dm::engine::ui::Image>();
}

void UICircleWipe::Update()
{
    if (!canvasFocus)
    {
        return;
    }
    float scale = 1.0f;
    // The walk does not stop at the first canvas, so the outermost one supplies the scale.
    for (auto* t = &GetTransform(); t != nullptr; t = t->Parent())
    {
        if (auto* canvas = t->GetGameObject().GetComponent<dm::engine::ui::Canvas>())
        {
            scale = canvas->ScaleFactor();
        }
    }
    screenPosition = {canvasFocus->x * scale, canvasFocus->y * scale};
    UpdateShader();
}

float UICircleWipe::FrameTime() const
{
    // Unscaled time lets a wipe finish while the game is paused.
    return GetWorld().Time().unscaledDeltaTime;
}

Vector2 UICircleWipe::Project(dm::engine::scene::Transform* target,
                              const dm::engine::render::Camera* cam) const
{
    // A missing or inactive target, or no camera, centres the wipe on the safe area.
    if (target == nullptr || !target->GetGameObject().ActiveSelf() || cam == nullptr)
    {
        return SafeCentre();
    }
    const auto p = cam->WorldToScreenPoint(target->Position() + wipeFocusOffset);
    return {p.x, p.y};
}

dm::engine::loop::Routine UICircleWipe::IE_TransitionIn(
    dm::engine::scene::Ref<dm::engine::scene::GameObject> target)
{
    const auto camera = [] { return BattleCamera() ? BattleCamera()() : nullptr; };
    EnableTransitionCanvas(true);
    GetGameObject().SetActive(true);
    SetFocusPosition(Project(target ? &target->GetTransform() : nullptr, camera()));
    SetProgress(0.0f);
    co_await dm::engine::loop::WaitFrame();
    float d = 0.0f;
    // The body runs at least once. With wipeInTime 0.5 and frames of 0.125 seconds, each pass adds
    // 0.25 and the loop ends after four.
    do
    {
        // Read again after every wait, because the target can vanish or be hidden in between; the
        // wipe then keeps its last focus.
        if (auto* t = target.Get(); t != nullptr && t->ActiveSelf())
        {
            SetFocusPosition(Project(&t->GetTransform(), camera()));
        }
        d += FrameTime() / wipeInTime;
        SetProgress(d);
        co_await dm::engine::loop::WaitFrame();
    } while (d < 1.0f);
    // The object and the transition canvas stay on afterwards, so the finished wipe remains until
    // something such as IE_TransitionOut removes it.
    SetProgress(1.0f);
}

dm::engine::loop::Routine UICircleWipe::Open()
{
    float d = 1.0f;
    do
    {
        d -= FrameTime() / wipeOutTime;
        SetProgress(d);
        co_await dm::engine::loop::WaitFrame();
    } while (d > 0.0f);
    SetProgress(0.0f);
    // Gives the final state one frame before the caller continues and perhaps hides the object.
    co_await dm::engine::loop::WaitFrame();
}

dm::engine::loop::Routine UICircleWipe::IE_TransitionOut()
{
    // Progress is set to full before the object is shown, so it does not start from an older
    // value.
    SetProgress(1.0f);
    EnableTransitionCanvas(true);
    GetGameObject().SetActive(true);
    co_await dm::engine::loop::WaitFrame();
    const Vector2 centre = SafeCentre();
    SetFocusPosition(centre);
    co_await Open();
    GetGameObject().SetActive(false);
    EnableTransitionCanvas(false);
}

dm::engine::loop::Routine UICircleWipe::IE_TransitionOutInverse(
    dm::engine::scene::Ref<dm::engine::scene::GameObject> target)
{
    GetGameObject().SetActive(true);
    // The target is projected with the UI camera here, not the battle camera. This routine leaves
    // the transition canvas alone and the object active.
    SetFocusPosition(Project(target ? &target->GetTransform() : nullptr,
                             Quillmere::UI::WindowManager::Services().uiCamera));
    SetProgress(1.0f);
    co_await Open();
}
