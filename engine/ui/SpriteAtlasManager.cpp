/*
 * Keeps a registry of handlers under rising ids and asks them in turn for an atlas until one
 * answers.
 */
#include "engine/ui/SpriteAtlasManager.h"

namespace dm::engine::ui
{

std::map<int, SpriteAtlasManager::Handler>& SpriteAtlasManager::Handlers()
{
    static std::map<int, Handler> handlers;
    return handlers;
}

int SpriteAtlasManager::AddAtlasRequested(Handler handler)
{
    Handlers().emplace(next_, std::move(handler));
    return next_++;
}

void SpriteAtlasManager::RemoveAtlasRequested(int id)
{
    Handlers().erase(id);
}

std::size_t SpriteAtlasManager::HandlerCount()
{
    return Handlers().size();
}

std::optional<render::SpriteAtlas> SpriteAtlasManager::Request(std::string_view atlasName)
{
    std::optional<render::SpriteAtlas> answer;
    // A copy, so a handler may add or remove handlers during its call without disturbing this
    // loop.
    const auto handlers = Handlers();
    for (const auto& [id, handler] : handlers)
    {
        // The callback refers to the local answer, so a handler must call it before returning.
        handler(atlasName,
                [&answer](const render::SpriteAtlas& atlas)
                {
                    if (!answer)
                    {
                        answer = atlas;
                    }
                });
        if (answer)
        {
            break;
        }
    }
    return answer;
}

}  // namespace dm::engine::ui
