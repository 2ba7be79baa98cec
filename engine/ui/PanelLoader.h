#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/text/StringHash.h"
#include "engine/ui/Font.h"
#include "engine/ui/WidgetRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dm::engine::scene
{
class GameObject;
class Transform;
class World;
}  // namespace dm::engine::scene

namespace dm::engine::ui
{

/// Sprites by "atlas/sprite" name. Atlases load on first use from `root`/<atlas>.json, or, when there is
/// no such file, from whoever answers the late-bound atlas request (SpriteAtlasManager). Without
/// `pixels` the folder's pictures are not decoded (sprites that lay out but are never drawn).
class SpriteLibrary
{
public:
    explicit SpriteLibrary(std::filesystem::path root = {}, bool pixels = true)
        : root_(std::move(root)), pixels_(pixels)
    {
    }
    void AddAtlas(std::string name, render::SpriteAtlas atlas);
    /// Null (and `error` set) when the atlas or the sprite is missing.
    std::shared_ptr<render::Sprite> Find(std::string_view name, std::string& error);
    /// A sprite by its own name in any atlas of the folder (and those added); "atlas/sprite" names work
    /// as for Find. Null when none has it.
    std::shared_ptr<render::Sprite> FindAnywhere(std::string_view name);

private:
    std::filesystem::path root_;
    bool pixels_ = true;
    bool scanned_ = false;  // every atlas of the folder has been asked for
    std::map<std::string, std::optional<render::SpriteAtlas>, std::less<>> atlases_;
    // FindAnywhere's answers (null too) until the atlases change: cells ask again for the same icons
    // each frame, and each answer is a look through every atlas.
    std::unordered_map<std::string, std::shared_ptr<render::Sprite>, text::StringHash, std::equal_to<>>
        anywhere_;
};

/// What panels are built with. Everything pointed at must outlive the panels (list views make rows later).
struct PanelContext
{
    std::filesystem::path root;  ///< panel paths and "include"s are relative to it
    FontLibrary* fonts = nullptr;
    SpriteLibrary* sprites = nullptr;
    const WidgetRegistry* widgets = nullptr;  ///< null: WidgetRegistry::Global()
};

/// A built panel and what went wrong on the way. Each error names the file and the node path.
struct PanelLoad
{
    scene::GameObject* root = nullptr;
    std::vector<std::string> errors;
};

/// Builds window templates from JSON:
///
///     {"name": "MessageBoxUI", "active": true,
///      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "position": [0, 0], "size":
///      [0, 0]}, "widgets": [{"kind": "Image", "sprite": "common/panel", "type": "sliced", "color":
///      "#ffffffff"}], "children": [{"name": "okbtn", "widgets": [{"kind": "Button"}]}, {"include":
///      "Common/RedPoint.json"}]}
///
/// A widget's "kind" is looked up in the context's WidgetRegistry (docs/ui-panels.md lists the kinds
/// and their settings).
/// A node that cannot be read as asked still stands, with what could not load replaced by a visible
/// placeholder (a checker for a sprite or an unknown widget, boxes for text without its font); only a
/// file that is missing or not JSON builds nothing. "include" cycles are cut and reported. One panel
/// builds at most 2048 nodes, each include counted as often as it is included, and nests at most 64
/// deep: a panel over the node cap builds nothing and says so. A file Load and "include" name is a
/// name inside the context's root (no absolute path, no ".."), a regular file of at most kMaxPanelBytes.
class PanelLoader
{
public:
    static constexpr std::size_t kMaxPanelBytes = std::size_t{16} << 20;

    PanelLoader(scene::World& world, PanelContext context);
    PanelLoad Load(const std::string& path, scene::Transform* parent = nullptr);
    PanelLoad Parse(std::string_view json, const std::string& file, scene::Transform* parent = nullptr);
    /// The same from a document already parsed (a template asset keeps its own, so copies need no parse).
    PanelLoad Build(const nlohmann::json& doc, const std::string& file, scene::Transform* parent = nullptr);
    /// The same from a held document, which the row factories it hands out hold too instead of copying
    /// their nodes out of it (nothing may change it after).
    PanelLoad Build(std::shared_ptr<const nlohmann::json> doc, const std::string& file,
                    scene::Transform* parent = nullptr);

    struct State;  // the loader's working state, shared with the factories it hands out

private:
    std::shared_ptr<State> state_;
};

}  // namespace dm::engine::ui
