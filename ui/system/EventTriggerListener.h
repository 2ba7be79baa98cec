#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/PointerEvents.h"

#include <functional>

namespace Quillmere::UI
{

/// Pointer events of one element as callbacks; a click counts only when the pointer stayed within
/// CLICK_SAFE_DIS pixels of where it was pressed (a drag or scroll is no click).
class EventTriggerListener : public dm::engine::scene::Component,
                             public dm::engine::ui::IPointerClickHandler,
                             public dm::engine::ui::IPointerDownHandler,
                             public dm::engine::ui::IPointerUpHandler,
                             public dm::engine::ui::IPointerEnterHandler,
                             public dm::engine::ui::IPointerExitHandler
{
public:
    static constexpr float CLICK_SAFE_DIS = 40.0f;

    std::function<void(dm::engine::scene::GameObject&)> onClick;
    std::function<void(dm::engine::scene::GameObject&, dm::engine::ui::PointerEventData&)> onDown;
    std::function<void(dm::engine::scene::GameObject&)> onEnter;
    std::function<void(dm::engine::scene::GameObject&)> onExit;
    std::function<void(dm::engine::scene::GameObject&)> onUp;
    dm::engine::scene::Vector2 pdownpos{};

    /// The object's listener, added when it has none.
    static EventTriggerListener& Get(dm::engine::scene::GameObject& go);

    void OnPointerClick(dm::engine::ui::PointerEventData& e) override;
    void OnPointerDown(dm::engine::ui::PointerEventData& e) override;
    void OnPointerUp(dm::engine::ui::PointerEventData& e) override;
    void OnPointerEnter(dm::engine::ui::PointerEventData& e) override;
    void OnPointerExit(dm::engine::ui::PointerEventData& e) override;
};

}  // namespace Quillmere::UI
