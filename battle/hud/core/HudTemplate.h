#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace dm::engine::ui
{
class WidgetRegistry;
}

/// Copies of a HUD panel's item templates (badges, banners, rows, stars): a live UI tree cannot be
/// deep-copied, so the node that holds a template keeps a factory that builds the template's node again
/// from the panel. The panel kind "HudTemplate" on that node names its template children.
class HudTemplate : public dm::engine::scene::Component
{
public:
    using Factory = std::function<dm::engine::scene::GameObject*(dm::engine::scene::Transform& parent)>;

    std::map<std::string, Factory, std::less<>> factories;

    /// A new copy of `original` under `parent`, built by the factory its parent keeps for it; without
    /// one, a plain copy through the component registry (which cannot copy widgets and then logs and
    /// answers null).
    static dm::engine::scene::GameObject* Copy(const dm::engine::scene::GameObject& original,
                                               dm::engine::scene::Transform& parent);
    /// Registers the panel kind: {"kind": "HudTemplate", "templates": ["child", ...]}.
    static void Register(dm::engine::ui::WidgetRegistry& registry);
};
