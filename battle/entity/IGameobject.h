#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/IComponent.h"

#include <cstdint>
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

    /// The walks (IComponent::walkSteps) of every component ever added to compList(), so at least those
    /// of the ones it holds: a walk none of them takes part in has nothing to call and is skipped whole.
    /// Whatever adds to the list tells it here.
    std::uint8_t listedSteps() const { return listedSteps_; }
    void Listed(const IComponent& component) { listedSteps_ |= component.walkSteps(); }

private:
    std::uint8_t listedSteps_ = 0;
};

}  // namespace GamePlay
