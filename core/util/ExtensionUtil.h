#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/Delegate.h"

#include <string>
#include <string_view>

/// Building screens out of templates: finding children and their components by name or path, naming a
/// child's path, wiring click and pointer callbacks, one coordinate of a layout position, store prices.
/// Callbacks are delegates, so the one wired is the one taken off. Main thread.
class ExtensionUtil
{
public:
    using ClickCallback = Quillmere::Core::Action;
    using PointerCallback = Quillmere::Core::Delegate<dm::engine::ui::PointerEventData&>;

    /// The T of the child of that name or relative path (no deep search); null when it has none. A
    /// missing child logs "find path is null.name:<name>,tranf parnet:<object name>".
    template <typename T>
    static T* FindComponent(dm::engine::scene::Transform& t, std::string_view name)
    {
        dm::engine::scene::Transform* child = t.Find(name);
        if (!child)
        {
            LogMissing(t, name);
            return nullptr;
        }
        return child->GetGameObject().template GetComponent<T>();
    }

    /// The child's object, or null (no log).
    static dm::engine::scene::GameObject* FindGo(dm::engine::scene::Transform& t, std::string_view name);
    /// The name or path below t, else each child in order searched the same way; first hit wins.
    static dm::engine::scene::Transform* FindInChild(dm::engine::scene::Transform& t, std::string_view name);
    /// The child's T; null when the child or its T is missing (no log).
    template <typename T>
    static T* GetComponent(dm::engine::scene::Transform& t, std::string_view name)
    {
        dm::engine::scene::Transform* child = t.Find(name);
        return child != nullptr ? child->GetGameObject().template GetComponent<T>() : nullptr;
    }
    static dm::engine::ui::InputField* GetInputField(dm::engine::scene::Transform& t, std::string_view name)
    {
        return GetComponent<dm::engine::ui::InputField>(t, name);
    }
    static dm::engine::ui::Button* GetButton(dm::engine::scene::Transform& t, std::string_view name)
    {
        return GetComponent<dm::engine::ui::Button>(t, name);
    }
    static dm::engine::ui::Text* GetText(dm::engine::scene::Transform& t, std::string_view name)
    {
        return GetComponent<dm::engine::ui::Text>(t, name);
    }
    /// n (t's name when empty) prefixed by each ancestor's name and "/" up to, not including, stop.
    static void GetHierarchyName(dm::engine::scene::Transform& t, const dm::engine::scene::Transform* stop,
                                 std::string& n);

    /// On the button's click; a null button does nothing.
    static void AddClickEvent(dm::engine::ui::Button* btn, ClickCallback callback);
    static void RemoveClickEvent(dm::engine::ui::Button* btn, const ClickCallback& callback);
    /// On the click of the object's button; a null object logs "not found !!!!!!!!!!!!", one without a
    /// button "<name>not found component button!!!!!!!!!!!!".
    static void AddClickEvent(dm::engine::scene::GameObject* go, ClickCallback callback);
    static void RemoveClickEvent(dm::engine::scene::GameObject* go, const ClickCallback& callback);
    /// One entry of that type on the object's event trigger (added when missing); the entry's id.
    static int AddEvent(dm::engine::scene::GameObject& go, dm::engine::ui::EventTriggerType type,
                        PointerCallback callback);
    /// Takes off the most recent entry of that type holding an equal callback (only that one).
    static void RemoveEvent(dm::engine::scene::GameObject& go, dm::engine::ui::EventTriggerType type,
                            const PointerCallback& callback);
    /// The pointer-click forms of AddEvent / RemoveEvent; a null object does nothing.
    static void AddClickEvent(dm::engine::scene::GameObject* go, PointerCallback callback);
    static void RemoveClickEvent(dm::engine::scene::GameObject* go, const PointerCallback& callback);

    static void SetAnchoredPosX(dm::engine::ui::RectTransform& rect, float x) { rect.anchoredPosition.x = x; }
    static void SetAnchoredPosY(dm::engine::ui::RectTransform& rect, float y) { rect.anchoredPosition.y = y; }

    /// In the currency format of the first locale (in ICU's order) whose region uses that ISO 4217 code
    /// (case ignored); any other code as "0.00" in the invariant culture.
    static std::string FormatCurrency(float amount, std::string_view code);

private:
    static void LogMissing(const dm::engine::scene::Transform& t, std::string_view name);
};
