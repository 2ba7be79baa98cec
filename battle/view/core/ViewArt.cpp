/*
 * Turns atlases, controllers, materials and templates into one table per kind, looked up by name,
 * and gathers what goes wrong as lines of text. Build fills the sprites, controllers and materials
 * first, then registers the component types, then test-builds the templates, because the
 * registered readers may look names up in the art while templates are being read. Afterwards the
 * tables are only read; the set of reported names still grows, under its own lock.
 */
#include "battle/view/core/ViewArt.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/World.h"

#include "core/log/BDebug.h"

namespace GamePlay
{

using dm::engine::render::AnimatorController;
using dm::engine::render::Material;
using dm::engine::render::Sprite;

std::string ViewArt::KeyOf(std::string_view pathOrName)
{
    const std::size_t slash = pathOrName.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? pathOrName : pathOrName.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last extension goes. A name whose sole dot comes first, such as ".meta", is kept
    // whole, since cutting there would leave an empty key.
    if (dot != std::string_view::npos && dot > 0)
    {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

std::shared_ptr<const ViewArt> ViewArt::Build(ViewArtSource source, const RegisterTypes& registerTypes,
                                              std::vector<std::string>& problems)
{
    std::shared_ptr<ViewArt> art(new ViewArt());
    for (const auto& atlas : source.atlases)
    {
        for (const std::string& name : atlas.SpriteNames())
        {
            if (!art->sprites_.emplace(name, atlas.GetSprite(name)).second)
            {
                problems.push_back("atlas " + atlas.Name() + ": the sprite \"" + name +
                                   "\" is in another atlas too; the first is kept");
            }
        }
    }
    for (const auto& [path, json] : source.controllers)
    {
        std::string error;
        auto controller = AnimatorController::Parse(json, path, error);
        if (!controller)
        {
            problems.push_back(error);
            continue;
        }
        // Assignment replaces, so when two paths share a key the later one in the map's path order
        // wins, unlike sprites and templates, where the first is kept.
        art->controllers_[KeyOf(path)] = std::make_shared<const AnimatorController>(std::move(*controller));
    }
    for (const auto& [path, material] : source.materials)
    {
        if (material)
        {
            art->materials_[KeyOf(path)] = material;
        }
    }
    if (registerTypes)
    {
        registerTypes(art->registry_, *art);
    }

    // Every template is built once aside, under an object that stays inactive, so a template that
    // does not build is refused now, naming its file, rather than when a battle first asks for it.
    art->problems_ = &problems;
    dm::engine::scene::World scratch;
    dm::engine::scene::GameObject& shelf =
        scratch.CreateGameObject({.name = "[ViewArtCheck]", .active = false});
    dm::engine::scene::Instantiator builder(scratch, art->registry_);
    for (const auto& [path, json] : source.templates)
    {
        dm::engine::scene::LoadError error;
        auto parsed = dm::engine::scene::Template::Parse(json.dump(), path, error);
        if (!parsed)
        {
            problems.push_back(error.Describe());
            continue;
        }
        // This runs before the name is stored, so a refused template does not take up its key and
        // a later one of the same name can still have it.
        if (builder.Instantiate(*parsed, &shelf.GetTransform(), error) == nullptr)
        {
            problems.push_back(error.Describe());
            continue;
        }
        const std::string key = KeyOf(path);
        if (!art->templates_.emplace(key, std::move(*parsed)).second)
        {
            problems.push_back(path + ": another template has the name " + key + "; the first is kept");
        }
    }
    // The list belongs to Build's caller, so the pointer must not outlive this call; from here on
    // ReportMissing writes to the log instead.
    art->problems_ = nullptr;
    return art;
}

std::shared_ptr<Sprite> ViewArt::FindSprite(std::string_view name) const
{
    // Sprite names are matched exactly as given, without KeyOf, because Build stores them under
    // the atlas's own names.
    const auto it = sprites_.find(name);
    return it != sprites_.end() ? it->second : nullptr;
}

const dm::engine::scene::Template* ViewArt::FindTemplate(std::string_view nameOrPath) const
{
    const auto it = templates_.find(KeyOf(nameOrPath));
    // The pointer leads into the map's own node, so it stays valid as long as the art does.
    return it != templates_.end() ? &it->second : nullptr;
}

std::shared_ptr<const AnimatorController> ViewArt::FindController(std::string_view name) const
{
    const auto it = controllers_.find(KeyOf(name));
    return it != controllers_.end() ? it->second : nullptr;
}

std::shared_ptr<const Material> ViewArt::FindMaterial(std::string_view name) const
{
    const auto it = materials_.find(KeyOf(name));
    return it != materials_.end() ? it->second : nullptr;
}

std::shared_ptr<Sprite> ViewArt::SpriteOrPlaceholder(std::string_view name) const
{
    if (auto sprite = FindSprite(name))
    {
        return sprite;
    }
    ReportMissing("sprite", name);
    return Sprite::Placeholder();
}

void ViewArt::ReportMissing(std::string_view kind, std::string_view name) const
{
    // The kind is part of the key, so a sprite and a material of the same name are each reported.
    std::string key = std::string(kind) + ":" + std::string(name);
    {
        // The lock covers the set alone; the log call below runs after it is released.
        std::lock_guard lock(reportedLock_);
        if (!reported_.insert(key).second)
        {
            return;
        }
    }
    const std::string line = "battle art: the " + std::string(kind) + " \"" + std::string(name) +
                             "\" is missing; a placeholder stands in";
    if (problems_ != nullptr)
    {
        problems_->push_back(line);
    }
    else
    {
        BDebug::LogWarning(line);
    }
}

}  // namespace GamePlay
