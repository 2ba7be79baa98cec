#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

#include <functional>
#include <string_view>

namespace Quillmere::Tool
{

/// Where the players find an effect's object template by path, and how they copy it.
struct EffectSource
{
    /// The template of that path, or none; asked once per path and player.
    std::function<const dm::engine::scene::Template*(std::string_view path)> load;
    /// A new active copy of the template, named exactly as it; none when it cannot be made.
    std::function<dm::engine::scene::GameObject*(const dm::engine::scene::Template&, std::string_view path)>
        copy;
};

/// The resource facade as the effect source: templates by full asset path, copies spawned from them
/// without a parent (the player places them).
EffectSource ResourceEffectSource();

}  // namespace Quillmere::Tool
