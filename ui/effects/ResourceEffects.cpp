#include "engine/scene/LoadError.h"

#include "core/log/BDebug.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ResUtil.h"

#include "ui/effects/EffectSource.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quillmere::Tool
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Template;

// Each path's template is read once for every player of this source; a path that does not load is asked
// again only by another player (each player's own map keeps the miss).
EffectSource ResourceEffectSource()
{
    auto templates = std::make_shared<std::map<std::string, std::optional<Template>, std::less<>>>();
    EffectSource source;
    source.load = [templates](std::string_view path) -> const Template*
    {
        if (auto it = templates->find(path); it != templates->end() && it->second)
        {
            return &*it->second;
        }
        auto asset = ResUtil::Load<Resvault::TemplateAsset>(path, true);
        if (!asset)
        {
            BDebug::LogError("effect template not found: " + std::string(path));
            return nullptr;
        }
        dm::engine::scene::LoadError error;
        auto parsed = Template::Parse(asset->Source(), std::string(path), error);
        if (!parsed)
        {
            BDebug::LogError("effect template " + std::string(path) + ": " + error.Describe());
            return nullptr;
        }
        auto& slot = (*templates)[std::string(path)];
        slot = std::move(parsed);
        return &*slot;
    };
    source.copy = [](const Template&, std::string_view path) -> GameObject*
    { return ResUtil::Spawn<GameObject>(path, true, nullptr); };
    return source;
}

}  // namespace Quillmere::Tool
