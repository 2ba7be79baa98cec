/*
 * Helps game code with scene objects, effect timing, colours, web pages, network state, UI
 * rectangles and sounds. Most functions work only on the objects passed in and keep nothing
 * between calls. The exception is the effect player, one shared slot that SetEffectAudioPlayer
 * fills and PlayEffectAudio calls. The layer and click helpers are thin layers over a more general
 * function here, so a change to that function reaches them as well.
 */
#include "core/util/UtilScene.h"

#include "core/log/BDebug.h"

#include <algorithm>
#include <charconv>

namespace Util
{
namespace
{

// Sets the object itself first and then recurses into its children, so the call depth equals the
// depth of the hierarchy.
void SetLayerDown(dm::engine::scene::Transform& t, int layer)
{
    t.GetGameObject().SetLayer(layer);
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        SetLayerDown(**it, layer);
    }
}

}  // namespace

void AddParent(dm::engine::scene::GameObject& parent, dm::engine::scene::GameObject& child)
{
    auto& t = child.GetTransform();
    t.SetParent(&parent.GetTransform());
    // Local values are relative to the parent, so they are set after SetParent; whatever pose the
    // child had before is overwritten.
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.SetLocalRotation(dm::engine::scene::Quaternion::Identity());
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ChangeLayer(dm::engine::scene::GameObject& trans, int targetLayer)
{
    SetLayerDown(trans.GetTransform(), targetLayer);
}

void ChangeLayer(dm::engine::scene::GameObject& trans, std::string_view targetLayer,
                 const std::function<int(std::string_view)>& nameToLayer)
{
    // An empty lookup function is treated like an unknown name, because calling it would throw
    // std::bad_function_call.
    const int layer = nameToLayer ? nameToLayer(targetLayer) : -1;
    if (layer != -1)
    {
        ChangeLayer(trans, layer);
    }
}

void DestroyImmediate(dm::engine::scene::World& world, dm::engine::scene::Object* obj)
{
    if (obj)
    {
        world.DestroyImmediate(*obj);
    }
}

void Destroy(dm::engine::scene::World& world, dm::engine::scene::Object* obj)
{
    if (obj)
    {
        world.Destroy(*obj);
    }
}

void Destroy(Quillmere::Core::IBObject* obj)
{
    // Null is skipped, so DestroyList can pass on lists that contain empty entries.
    if (obj)
    {
        obj->Destroy();
    }
}

float ParticleSystemLength(const dm::engine::render::ParticleSystem* ps)
{
    if (ps == nullptr || !ps->emission.enabled || ps->main.loop)
    {
        return 0.0f;
    }
    // A delay of 0.5, a duration of 2 and a lifetime of 3 give 3.5. The two are not added
    // together: the longer one decides.
    return ps->main.startDelayMultiplier + std::max(ps->main.duration, ps->main.startLifetimeMultiplier);
}

std::optional<dm::engine::scene::Color> ConvertHTMLToColor(std::string_view color16)
{
    if (color16.starts_with('#'))
    {
        color16.remove_prefix(1);
    }
    // The length is checked after one "#" is removed, so "##112233" fails with 7 characters left.
    // It also guarantees two digits for every read below.
    if (color16.size() != 6 && color16.size() != 8)
    {
        return std::nullopt;
    }
    // Six digits fill only the first three channels, so alpha stays at 1.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < color16.size() / 2; ++i)
    {
        unsigned value = 0;
        const char* first = color16.data() + i * 2;
        const auto r = std::from_chars(first, first + 2, value, 16);
        // The end pointer matters as much as the error code: "1G" parses as 1 without an error but
        // stops after one character. "#FF8000" gives 1, about 0.502 and 0.
        if (r.ec != std::errc() || r.ptr != first + 2)
        {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return dm::engine::scene::Color{channels[0], channels[1], channels[2], channels[3]};
}

bool OpenURL(dm::engine::platform::UrlOpener& browser, std::string_view url)
{
    constexpr std::string_view kScheme = "https://";
    const bool https = url.size() > kScheme.size() && url.substr(0, kScheme.size()) == kScheme &&
                       url.find_first_of(" \t\r\n\"'<>\\`") == std::string_view::npos &&
                       url[kScheme.size()] != '/';
    if (!https)
    {
        // At most 64 characters of the refused address go into the log.
        BDebug::LogWarning("refused to open a page that is not https: " + std::string(url.substr(0, 64)));
        return false;
    }
    return browser.OpenUrl(url);
}

bool NetworkAble(const dm::engine::platform::DeviceInfo& device)
{
    // Any state other than NotReachable counts as connected, whereas the two functions below each
    // match one kind of connection.
    return device.InternetReachability() != dm::engine::platform::Reachability::NotReachable;
}

bool IsCarrierNetWork(const dm::engine::platform::DeviceInfo& device)
{
    return device.InternetReachability() == dm::engine::platform::Reachability::ViaCarrierDataNetwork;
}

bool IsWifiNetWork(const dm::engine::platform::DeviceInfo& device)
{
    return device.InternetReachability() == dm::engine::platform::Reachability::ViaLocalAreaNetwork;
}

}  // namespace Util

namespace Util
{

namespace
{

EffectAudioPlayer& EffectPlayer()
{
    // Empty until SetEffectAudioPlayer is called.
    static EffectAudioPlayer player;
    return player;
}

}  // namespace

void AdapterRectTransformFilling(dm::engine::ui::RectTransform& rect)
{
    // Position and height are read before the anchors change, since both depend on the anchors.
    const dm::engine::scene::Vector2 anchored = rect.anchoredPosition;
    const float height = rect.GetRect().height;
    rect.anchorMin = {0.0f, 0.5f};
    rect.anchorMax = {1.0f, 0.5f};
    // Zero x offsets make the width equal to the parent's. The y anchors coincide, so the
    // difference between the y offsets is the height.
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, height});
    // Setting the offsets moved the rect, so the saved position goes back last.
    rect.anchoredPosition = anchored;
}

void AdapterRectTransformFillingFull(dm::engine::ui::RectTransform& rect)
{
    const dm::engine::ui::RectTransform* parent = rect.ParentRect();
    if (parent == nullptr)
    {
        BDebug::LogError("Util::AdapterRectTransformFillingFull: " + rect.GetGameObject().Name() +
                         " has no parent rect transform");
        return;
    }
    // With the anchors in opposite corners, offsets count from the parent's edges; a parent size
    // delta of (0, 0) therefore gives an exact fit.
    const dm::engine::scene::Vector2 size = parent->sizeDelta;
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax(size);
    rect.anchoredPosition = {0.0f, 0.0f};
}

dm::engine::scene::Vector3 WorldToUGUIPosition(const dm::engine::ui::RectTransform& canvasRectTransform,
                                               const dm::engine::render::Camera& cam3d,
                                               const dm::engine::render::Camera* /*cam2d*/,
                                               dm::engine::scene::Vector3 worldPosition)
{
    using dm::engine::scene::Vector3;
    const Vector3 screen = cam3d.WorldToScreenPoint(worldPosition);
    // Screen-space canvases lie in screen pixels: cast along +z from the screen point onto the rect's plane.
    const auto& t = canvasRectTransform.GetTransform();
    const Vector3 normal = t.Rotation() * Vector3{0.0f, 0.0f, 1.0f};
    const Vector3 origin{screen.x, screen.y, 0.0f};
    const Vector3 direction{0.0f, 0.0f, 1.0f};
    const float denom = Vector3::Dot(normal, direction);
    // The ray runs almost parallel to the plane here, and dividing by so small a value would give
    // a meaningless distance.
    if (denom > -1e-6f && denom < 1e-6f)
    {
        return {};
    }
    // For an unrotated canvas at z 100 the normal is (0, 0, 1) and the distance 100. A negative
    // distance is accepted too, so a plane behind the screen point still gives a result.
    const float distance = Vector3::Dot(t.Position() - origin, normal) / denom;
    const Vector3 local = t.InverseTransformPoint(origin + direction * distance);
    return {local.x, local.y, 0.0f};
}

void SetEffectAudioPlayer(EffectAudioPlayer player)
{
    // Replaces the former player; passing an empty function turns effect sounds off.
    EffectPlayer() = std::move(player);
}

void PlayEffectAudio(std::string_view name, float volume)
{
    // Calling an empty std::function would throw, so a missing player is tested for first.
    if (EffectPlayer())
    {
        EffectPlayer()(name, volume);
    }
}

void PlayBtnClickAudio()
{
    PlayEffectAudio("effect_click", 1.0f);
}

}  // namespace Util
