#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string_view>

namespace Quillmere::UI
{

class IWindowTemplates;

/// The quit confirmation the back key shows when it finds nothing to close. Not a managed window: a
/// component on the scene object "ExitGameUI" of the UI root, switched on by Show and off by Close. Its
/// texts come from the start-up text table in the current language.
class ExitGameUI : public dm::engine::scene::Component
{
public:
    static constexpr std::string_view UINAME = "ExitGameUI";
    /// The built-in template of the object.
    static constexpr std::string_view TEMPLATE = "Prefabs/ExitGameUI";

    dm::engine::scene::Ref<dm::engine::ui::Text> title;
    dm::engine::scene::Ref<dm::engine::ui::Text> oktxt;
    dm::engine::scene::Ref<dm::engine::ui::Text> canceltxt;
    dm::engine::scene::Ref<dm::engine::ui::Text> desp;
    dm::engine::scene::Ref<dm::engine::ui::Button> cancelbtn;
    dm::engine::scene::Ref<dm::engine::ui::Button> okbtn;
    /// Start-up's quit (every life-cycle listener told, then the platform left); without it OK only logs.
    std::function<void()> quitApplication;

    void Show();
    void Close();
    void ClickOkbtnHandler();
    void ClickCancelbtnHandler();

    /// Builds the object from its template under `parent` (a canvas of its own at the exit-dialog order),
    /// switched off, with the component on it; null when the template does not load.
    static ExitGameUI* Build(IWindowTemplates& templates, dm::engine::scene::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quillmere::UI
