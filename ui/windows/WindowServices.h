#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "ui/effects/EffectSource.h"

#include <functional>
#include <string_view>

namespace dm::engine::module
{
class ModuleDomain;
}
namespace dm::engine::render
{
class Camera;
}
namespace dm::engine::scene
{
class GameObject;
}
namespace dm::engine::ui
{
class EventSystem;
}

namespace Quillmere::UI
{

/// Instances of window templates. A window's template is "Panel/" + its name, loaded through the
/// resource facade; screens needed before the content is ready come from the built-in resources.
class IWindowTemplates
{
public:
    virtual ~IWindowTemplates() = default;
    /// A new instance of the template at that short path ("Panel/Common/MessageBoxUI") under `parent`,
    /// or null (the reason logged) when there is none.
    virtual dm::engine::scene::GameObject* Instantiate(std::string_view shortPath,
                                                       dm::engine::scene::Transform* parent) = 0;
    /// The same from the built-in resources, by the path itself ("Prefabs/HotfixLoadingUI").
    virtual dm::engine::scene::GameObject* InstantiateBuiltIn(std::string_view path,
                                                              dm::engine::scene::Transform* parent) = 0;
};

/// What the window manager uses of the scene root: the UI root and camera, the input switch, where
/// templates come from, the lobby module's classes, the quit confirmation and where the windows' effect
/// players find their effects. Pointers are not owned and must outlive the manager's use (until
/// WindowManager::Shutdown); any may be null, and then the manager does without (no camera set-up, no
/// input switching, no lobby windows, no exit screen, windows' effects that load nothing).
struct WindowServices
{
    dm::engine::scene::Transform* uiRoot = nullptr;      ///< "UIManager": parent of every window's canvas
    dm::engine::render::Camera* uiCamera = nullptr;      ///< "CameraUI"
    dm::engine::ui::EventSystem* eventSystem = nullptr;  ///< all UI input
    IWindowTemplates* templates = nullptr;
    const dm::engine::module::ModuleDomain* moduleDomain = nullptr;  ///< lobby-module window classes
    std::function<void()> showExitGameUI;                            ///< the back key found nothing to close
    /// The source a window's effect player takes (`Quillmere::Tool::ResourceEffectSource()` in the client).
    Quillmere::Tool::EffectSource effects;
};

}  // namespace Quillmere::UI
