#pragma once

#include "engine/ui/PanelLoader.h"

#include "assets/loader/AssetObjects.h"

#include "ui/windows/WindowServices.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dm::engine::scene
{
class World;
}

namespace Quillmere::UI
{

/// Window templates through the resource facade: "Panel/" + name is loaded with ResUtil and a copy made
/// from it (window panels are built by the canvas toolkit's panel loader, which this object installs as
/// the templates' panel builder while it lives). Built-in templates ("Prefabs/HotfixLoadingUI") come from
/// the built-in resources folder, by path, without the facade. A template that does not load gives null
/// with the reason logged as a warning; names with ".." or an absolute path are refused.
class ResourceWindowTemplates : public IWindowTemplates
{
public:
    /// `builtIns` is the built-in resources folder and what its panels are built with; what it points at
    /// must outlive this object. One at a time: it owns the facade's panel builder.
    ResourceWindowTemplates(dm::engine::scene::World& world, dm::engine::ui::PanelContext builtIns);
    ~ResourceWindowTemplates() override;
    ResourceWindowTemplates(const ResourceWindowTemplates&) = delete;
    ResourceWindowTemplates& operator=(const ResourceWindowTemplates&) = delete;

    dm::engine::scene::GameObject* Instantiate(std::string_view shortPath,
                                               dm::engine::scene::Transform* parent) override;
    dm::engine::scene::GameObject* InstantiateBuiltIn(std::string_view path,
                                                      dm::engine::scene::Transform* parent) override;

    /// A loader for the resource facade's development mode that serves window panels as the content
    /// packs them ("Assets/HotfixRes/Prefab/Panel/<name>.prefab") from "<folder>/<name>.json"; any other
    /// path, a missing file or text that is not JSON gives none. A panel file there that is refused (no
    /// regular file, past the panel limit, not JSON) is logged and given to `refused`, naming the file.
    static std::function<std::shared_ptr<Resvault::Asset>(const std::string& path, Resvault::AssetType type)>
    PanelFolder(std::filesystem::path folder, std::function<void(const std::string& why)> refused = {});

    /// From now on a panel that builds with faults (a node that is no object, a widget of no known kind,
    /// a value of the wrong type) is also given to `refused`, naming the panel and the nodes: content
    /// given to be played is then refused, where a window elsewhere shows with its placeholders.
    void RefuseFaults(std::function<void(const std::string& why)> refused);

private:
    dm::engine::ui::PanelLoader loader_;
    std::function<void(const std::string& why)> refused_;
};

}  // namespace Quillmere::UI
