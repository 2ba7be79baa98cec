#include "core/pools/SceneWorld.h"

#include <stdexcept>

namespace Quillmere::Core
{

dm::engine::scene::World& SceneWorld::Get()
{
    if (world_ == nullptr)
    {
        throw std::logic_error("SceneWorld: no world bound for the scene singletons");
    }
    return *world_;
}

}  // namespace Quillmere::Core
