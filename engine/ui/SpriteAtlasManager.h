#pragma once

#include "engine/render/SpriteAtlas.h"

#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace dm::engine::ui
{

/// The late-bound atlas request: a sprite library that meets an atlas it cannot load itself asks the
/// handlers here (the resource facade registers one), each of which may answer with the atlas. Main
/// thread.
class SpriteAtlasManager
{
public:
    using Output = std::function<void(const render::SpriteAtlas&)>;
    using Handler = std::function<void(std::string_view atlasName, const Output& output)>;

    static int AddAtlasRequested(Handler handler);
    static void RemoveAtlasRequested(int id);
    static std::size_t HandlerCount();
    /// The first answer of the handlers, in the order they were added; nothing when none answers.
    static std::optional<render::SpriteAtlas> Request(std::string_view atlasName);

private:
    static std::map<int, Handler>& Handlers();
    static inline int next_ = 1;
};

}  // namespace dm::engine::ui
