#pragma once

#include "engine/ui/PanelLoader.h"

#include "ui/windows/WindowServices.h"

#include <string_view>

namespace dm::engine::scene
{
class World;
}

namespace Quillmere::UI
{

/// Window templates straight from the panel files of the UI content ("Panel/Common/MessageBoxUI" is
/// "<root>/Common/MessageBoxUI.json"; built-in "Prefabs/HotfixLoadingUI" is
/// "<root>/Prefabs/HotfixLoadingUI.json"), built by the canvas toolkit's panel loader. What a panel
/// could not read is logged as a warning and stands as the loader's placeholder; a missing or unreadable
/// file, or a name that would leave the content folder (".." or an absolute path), gives null.
class PanelWindowTemplates : public IWindowTemplates
{
public:
    /// `context` as the panel loader takes it; what it points at must outlive this object.
    PanelWindowTemplates(dm::engine::scene::World& world, dm::engine::ui::PanelContext context);

    dm::engine::scene::GameObject* Instantiate(std::string_view shortPath,
                                               dm::engine::scene::Transform* parent) override;
    dm::engine::scene::GameObject* InstantiateBuiltIn(std::string_view path,
                                                      dm::engine::scene::Transform* parent) override;

private:
    dm::engine::scene::GameObject* Load(std::string_view path, dm::engine::scene::Transform* parent);
    dm::engine::ui::PanelLoader loader_;
};

}  // namespace Quillmere::UI
