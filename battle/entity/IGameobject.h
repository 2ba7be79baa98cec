#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/IComponent.h"

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace GamePlay
{

using ComponentList = std::vector<std::shared_ptr<IComponent>>;
// Looked up by type only; stepping order comes from the list.
using ComponentMap = std::map<std::type_index, std::shared_ptr<IComponent>>;

/// An owner of components: an entity or the battle world.
class IGameobject
{
public:
    virtual ~IGameobject() = default;

    virtual bool active() const = 0;
    virtual void active(bool value) = 0;
    virtual ComponentList& compList() = 0;
    virtual ComponentMap& comps() = 0;
    virtual void Init() = 0;
    virtual void Simulate(dm::engine::fixmath::Fixed dt) = 0;
    virtual void DoUpdate(dm::engine::fixmath::Fixed dt) = 0;
};

}  // namespace GamePlay
