#pragma once

#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

/// The battle's presentation content as the host read it through the asset layer: the sprite atlases,
/// the view and model templates (JSON by project path), the animator controllers (JSON by project path)
/// and the materials.
struct ViewArtSource
{
    std::vector<dm::engine::render::SpriteAtlas> atlases;
    std::map<std::string, nlohmann::json> templates;
    std::map<std::string, nlohmann::json> controllers;
    std::map<std::string, std::shared_ptr<const dm::engine::render::Material>> materials;
};

/// That content, checked once and then shared read-only by every battle that draws, whatever thread it
/// runs on. Everything is named by its key: the file name without folders and extension ("Models/Ash",
/// "Assets/HotfixRes/Prefab/Models/Ash.prefab" and "Ash" all name "Ash").
class ViewArt
{
public:
    using Registry = dm::engine::scene::ComponentRegistry;
    /// Registers the component types templates may carry; the readers may look names up in the art.
    using RegisterTypes = std::function<void(Registry& registry, const ViewArt& art)>;

    /// Never null. A template that does not build (an unknown component, a field of the wrong shape, a
    /// material set naming an unknown mode), a controller that does not read, and a sprite, material or
    /// controller a template names that is missing each give one line in `problems` naming the asset;
    /// a refused template is left out, so a view asking for it gets the placeholder.
    static std::shared_ptr<const ViewArt> Build(ViewArtSource source, const RegisterTypes& registerTypes,
                                                std::vector<std::string>& problems);

    static std::string KeyOf(std::string_view pathOrName);

    /// Null when missing.
    std::shared_ptr<dm::engine::render::Sprite> FindSprite(std::string_view name) const;
    const dm::engine::scene::Template* FindTemplate(std::string_view nameOrPath) const;
    std::shared_ptr<const dm::engine::render::AnimatorController> FindController(std::string_view name) const;
    std::shared_ptr<const dm::engine::render::Material> FindMaterial(std::string_view name) const;

    /// The sprite, or the placeholder (a missing name was reported when the art was built, or is
    /// reported now, once).
    std::shared_ptr<dm::engine::render::Sprite> SpriteOrPlaceholder(std::string_view name) const;
    /// Records a name a template asks for that the art lacks; reported once per name.
    void ReportMissing(std::string_view kind, std::string_view name) const;

    const Registry& Components() const { return registry_; }
    std::size_t TemplateCount() const { return templates_.size(); }
    std::size_t SpriteCount() const { return sprites_.size(); }

private:
    ViewArt() = default;

    std::map<std::string, std::shared_ptr<dm::engine::render::Sprite>, std::less<>> sprites_;
    std::map<std::string, dm::engine::scene::Template, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const dm::engine::render::AnimatorController>, std::less<>>
        controllers_;
    std::map<std::string, std::shared_ptr<const dm::engine::render::Material>, std::less<>> materials_;
    Registry registry_;
    // Names already reported; battles on several threads may ask.
    mutable std::mutex reportedLock_;
    mutable std::set<std::string, std::less<>> reported_;
    mutable std::vector<std::string>* problems_ = nullptr;
};

}  // namespace GamePlay
