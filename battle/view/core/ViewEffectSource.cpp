/*
 * Wraps the services in two callbacks, template lookup and unpooled spawning; both capture them by
 * reference, so the services must outlive the result.
 */
#include "battle/view/core/ViewEffectSource.h"

#include "battle/view/core/ViewServices.h"

namespace Quillmere::Tool
{

EffectSource SourceOf(GamePlay::ViewServices& services)
{
    return {[&services](std::string_view path) { return services.Art().FindTemplate(path); },
            [&services](const dm::engine::scene::Template&, std::string_view path)
            { return services.Spawn(path, nullptr, {}, false); }};
}

}  // namespace Quillmere::Tool
