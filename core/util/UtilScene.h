#pragma once

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include "core/util/IBObject.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Scene-object, colour, browser and network helpers of the shared helper namespace. Main thread.
namespace Util
{

/// child under parent at the local origin, unrotated, at unit scale.
void AddParent(dm::engine::scene::GameObject& parent, dm::engine::scene::GameObject& child);
/// The layer of the object and of every descendant (children from the last to the first).
void ChangeLayer(dm::engine::scene::GameObject& trans, int targetLayer);
/// By layer name through the lookup; a name it does not know (-1) changes nothing.
void ChangeLayer(dm::engine::scene::GameObject& trans, std::string_view targetLayer,
                 const std::function<int(std::string_view)>& nameToLayer);

/// Destroys at once / at the end of the frame when the object exists.
void DestroyImmediate(dm::engine::scene::World& world, dm::engine::scene::Object* obj);
void Destroy(dm::engine::scene::World& world, dm::engine::scene::Object* obj);
void Destroy(Quillmere::Core::IBObject* obj);
/// Destroy on each element in order, then the list is emptied.
template <typename T>
void DestroyList(std::vector<T*>& objs)
{
    for (T* obj : objs)
    {
        Destroy(static_cast<Quillmere::Core::IBObject*>(obj));
    }
    objs.clear();
}
template <typename T>
void DestroyKernoList(dm::engine::scene::World& world, std::vector<T*>& objs)
{
    for (T* obj : objs)
    {
        Destroy(world, obj);
    }
    objs.clear();
}

/// How long a particle system plays once: start delay plus the longer of its duration and its particles'
/// lifetime; 0 for none, one whose emission is off, or a looping one.
float ParticleSystemLength(const dm::engine::render::ParticleSystem* ps);

/// "#RRGGBB" or "#RRGGBBAA" (the "#" optional); none for anything else.
std::optional<dm::engine::scene::Color> ConvertHTMLToColor(std::string_view color16);

/// Opens the page in the system's browser. Addresses come from the server and the tables, so only
/// "https://" ones with a host are opened; anything else is refused (false).
bool OpenURL(dm::engine::platform::UrlOpener& browser, std::string_view url);

/// Spans the parent's full width at its old height and place.
void AdapterRectTransformFilling(dm::engine::ui::RectTransform& rect);
/// Stretched over the parent, sized by the parent's size delta (a parent without a rect transform
/// leaves it unchanged).
void AdapterRectTransformFillingFull(dm::engine::ui::RectTransform& rect);
/// The world point seen through cam3d, as a local point of the canvas rect seen through cam2d, z 0;
/// (0, 0, 0) when the screen point does not reach the rect's plane.
dm::engine::scene::Vector3 WorldToUGUIPosition(const dm::engine::ui::RectTransform& canvasRectTransform,
                                               const dm::engine::render::Camera& cam3d,
                                               const dm::engine::render::Camera* cam2d,
                                               dm::engine::scene::Vector3 worldPosition);

/// Plays a sound effect by name at a volume (the audio manager's effect player).
using EffectAudioPlayer = std::function<void(std::string_view effect, float volume)>;
/// Set by the audio manager; without one the click is silent.
void SetEffectAudioPlayer(EffectAudioPlayer player);
/// An effect sound by name through the audio manager's effect player (silent without one).
void PlayEffectAudio(std::string_view name, float volume);
/// The button click: "effect_click" at volume 1, nowhere in particular.
void PlayBtnClickAudio();

bool NetworkAble(const dm::engine::platform::DeviceInfo& device);
bool IsCarrierNetWork(const dm::engine::platform::DeviceInfo& device);
bool IsWifiNetWork(const dm::engine::platform::DeviceInfo& device);

}  // namespace Util
