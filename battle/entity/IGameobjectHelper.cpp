#include "battle/entity/IGameobjectHelper.h"

#include <cstddef>
#include <cstdint>

namespace GamePlay
{

std::shared_ptr<Component> IGameobjectHelper::AddBComp(IGameobject& igo, std::shared_ptr<Component> cp)
{
    if (!cp)
    {
        return nullptr;
    }
    const Component& ref = *cp;
    const std::type_index key(typeid(ref));
    auto& map = igo.comps();
    if (auto it = map.find(key); it != map.end())
    {
        return std::dynamic_pointer_cast<Component>(it->second);
    }
    cp->Init(&igo);
    map[key] = cp;
    igo.compList().push_back(cp);
    igo.Listed(*cp);
    return cp;
}

namespace
{

template <typename Step>
void WalkBackwards(IGameobject& igo, std::uint8_t walk, Step step)
{
    // No component ever listed takes part in this walk: it would call nothing.
    if ((igo.listedSteps() & walk) == 0)
    {
        return;
    }
    auto& list = igo.compList();
    for (std::size_t i = list.size(); i-- > 0;)
    {
        if (i >= list.size())
        {
            return;
        }
        // Only a step can change the list: the ones passed over up to the next step are read in place.
        const std::shared_ptr<IComponent>* const listed = list.data();
        while (listed[i] == nullptr || (listed[i]->walkSteps() & walk) == 0)
        {
            if (i == 0)
            {
                return;
            }
            --i;
        }
        // Held while it runs: a component may unregister itself in its own step.
        std::shared_ptr<IComponent> cp = listed[i];
        step(*cp);
    }
}

}  // namespace

void IGameobjectHelper::SimulateComps(IGameobject& igo, dm::engine::fixmath::Fixed dt)
{
    WalkBackwards(igo, IComponent::kSimulateStep, [dt](IComponent& c) { c.Simulate(dt); });
}

void IGameobjectHelper::UpdateComps(IGameobject& igo, dm::engine::fixmath::Fixed dt)
{
    WalkBackwards(igo, IComponent::kUpdateStep, [dt](IComponent& c) { c.Update(dt); });
}

void IGameobjectHelper::DisposeComps(IGameobject& igo)
{
    // The components present at the start, each disposed once, even when a dispose unregisters others.
    ComponentList snapshot;
    snapshot.swap(igo.compList());
    igo.comps().clear();
    for (std::size_t i = snapshot.size(); i-- > 0;)
    {
        if (snapshot[i])
        {
            snapshot[i]->Dispose();
        }
    }
    igo.compList().clear();
    igo.comps().clear();
    // A pooled entity made again needs the list's room again.
    if (igo.compList().capacity() < snapshot.capacity())
    {
        snapshot.clear();
        igo.compList().swap(snapshot);
    }
}

}  // namespace GamePlay
